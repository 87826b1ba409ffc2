// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/grouping.h"

namespace corvane {

QString nameStem(const QString &name)
{
    qsizetype end = name.size();
    while (end > 0 && name[end - 1] >= u'0' && name[end - 1] <= u'9')
        --end;
    // A name without trailing digits is returned as it stands, so "CK-" keeps its dash.
    if (end == name.size())
        return name;  // no number to drop
    while (end > 0 && (name[end - 1] == u'-' || name[end - 1] == u'_' || name[end - 1] == u' '))
        --end;
    // A name made only of digits and separators, such as "01" or "-3", runs end down to 0 and is
    // kept whole.
    return end == 0 ? name : name.left(end);
}

size_t GroupList::indexOf(const QString &group)
{
    // try_emplace inserts only a name not seen before, numbered by the current list size. A
    // repeated name returns its first index and adds nothing to m_names.
    auto [it, added] = m_index.try_emplace(group, m_names.size());
    if (added)
        m_names.push_back(group);
    return it->second;
}

std::optional<size_t> defaultControl(const std::vector<QString> &groups)
{
    std::optional<size_t> found;
    for (size_t g = 0; g < groups.size(); ++g) {
        const QString &n = groups[g];
        if (n.compare(QLatin1String("CK"), Qt::CaseInsensitive) == 0
            || n.compare(QLatin1String("control"), Qt::CaseInsensitive) == 0 || n == QStringLiteral("对照")) {
            // A second matching name, such as both "CK" and "control", makes the default
            // ambiguous, so no control is chosen.
            if (found)
                return std::nullopt;
            found = g;
        }
    }
    return found;
}

} // namespace corvane
