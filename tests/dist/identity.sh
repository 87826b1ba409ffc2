#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One version, one licence, one homepage: what CMake sets is what corvane-cli --version
# prints and what the metainfo's newest release, CITATION.cff and the changelog say; the
# licence text, the copyright file, the metainfo and every source file name the same licence.
set -euo pipefail
cli=$1 source=$2 version=$3 homepage=$4
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

[ "$("$cli" --version)" = "corvane-cli (Corvane Desktop) $version" ] || fail "corvane-cli --version prints '$("$cli" --version)'"
metainfo=$source/dist/org.corvane.Desktop.metainfo.xml
newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is '$newest', not $version"
grep -q "^version: $version\$" "$source/CITATION.cff" || fail "CITATION.cff does not give version $version"
grep -q "^url: \"$homepage\"\$" "$source/CITATION.cff" || fail "CITATION.cff does not give the homepage $homepage"
grep -q "<url type=\"homepage\">$homepage</url>" "$metainfo" || fail "the metainfo does not give the homepage $homepage"
head -n 1 "$source/dist/changelog.in" | grep -q '^corvane (@PROJECT_VERSION@) ' || fail "the changelog's entry is not the CMake version"

licence=GPL-3.0-or-later
grep -q "<project_license>$licence</project_license>" "$metainfo" || fail "the metainfo's project_license is not $licence"
grep -q "^license: $licence\$" "$source/CITATION.cff" || fail "CITATION.cff's licence is not $licence"
grep -q "^License: $licence\$" "$source/dist/copyright" || fail "dist/copyright's licence is not $licence"
head -n 2 "$source/LICENSE" | tr -s ' ' | grep -q "GNU GENERAL PUBLIC LICENSE" \
  && sed -n 2p "$source/LICENSE" | grep -q "Version 3, 29 June 2007" || fail "LICENSE is not the GPL version 3 text"
# Every source file says its licence.
unmarked=$(find "$source" -path "$source/build" -prune -o -path "$source/.git" -prune -o \( -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt \) \
  -type f -print | xargs grep -L "SPDX-License-Identifier: $licence" || true)
[ -z "$unmarked" ] || fail "source files without an SPDX licence line: $(echo $unmarked | head -c 300)"
[ "$failures" -eq 0 ]
