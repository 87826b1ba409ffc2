#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The AppStream metainfo as software centres read it, and its screenshots: each one a
# file under docs/screenshots of the size the metainfo gives. Skipped (77) without
# appstreamcli.
set -euo pipefail
metainfo=$1 shots=$2
command -v appstreamcli >/dev/null || { echo "appstreamcli not installed: skipped"; exit 77; }
# --no-net: the tests must not need a network to reach the homepage and screenshots.
appstreamcli validate --no-net --pedantic "$metainfo"

failures=0
while read -r width height url; do
  file=$shots/${url##*/}
  if [ ! -f "$file" ]; then
    echo "FAIL: the screenshot $url is not in ${shots}" >&2
    failures=$((failures + 1))
    continue
  fi
  # The PNG header holds the size: width and height, big-endian, at bytes 16 and 20.
  size=$(od -An -tu1 -j16 -N8 "$file" | awk '{ printf "%d %d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
  if [ "$size" != "$width $height" ]; then
    echo "FAIL: ${file##*/} is $size pixels, the metainfo says $width $height" >&2
    failures=$((failures + 1))
  fi
done < <(sed -n 's/.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\([^<]*\)<\/image>.*/\1 \2 \3/p' "$metainfo")
[ "$failures" -eq 0 ]
