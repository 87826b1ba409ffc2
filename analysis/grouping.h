// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which treatment group a measurement belongs to: by its name, by the stem of its name,
// or by a sample sheet's number.
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace corvane {

enum class GroupBy : uint8_t { Name, Stem };

// The name without its trailing ASCII digits and the separators '-', '_' and ' ' before
// them: "CK01", "CK-02" and "CK 3" give "CK", "玉米0001" gives "玉米". A name that is all
// digits and separators stays whole, so no group is nameless.
QString nameStem(const QString &name);

inline QString groupOfName(const QString &name, GroupBy by)
{
    return by == GroupBy::Stem ? nameStem(name) : name;
}

// Group names in the order they first appear, each with its index.
class GroupList
{
public:
    size_t indexOf(const QString &group);  // adds the group when new
    const std::vector<QString> &names() const { return m_names; }

private:
    std::vector<QString> m_names;
    std::map<QString, size_t> m_index;
};

// The control when none is named: the one group called CK, 对照 or control (in any
// case). Absent when there is none, or more than one.
std::optional<size_t> defaultControl(const std::vector<QString> &groups);

} // namespace corvane
