// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small .xlsx reader for tests: the ZIP container opened with zlib, the workbook's
// sheets and their cells read from the XML as a spreadsheet program would, so a test
// sees each cell's type (number, text, formula) and value as written.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace corvane::test {

inline uint32_t zipU16(const QByteArray &zip, qsizetype at)
{
    return at >= 0 && at + 2 <= zip.size() ? uint32_t(uint8_t(zip[at]) | uint8_t(zip[at + 1]) << 8) : 0u;
}
inline uint32_t zipU32(const QByteArray &zip, qsizetype at) { return zipU16(zip, at) | zipU16(zip, at + 2) << 16; }

// One member as the central directory lists it. Bits 1 and 2 of `flags` say how hard a
// deflated member was compressed (both set: the fastest level).
struct ZipEntry
{
    QString name;
    uint32_t flags = 0, method = 0, packed = 0, size = 0;
    qsizetype local = 0;  // its local header
};

// The central directory; empty when the archive is broken.
inline std::vector<ZipEntry> zipEntries(const QByteArray &zip)
{
    qsizetype end = zip.size() - 22;
    while (end >= 0 && zipU32(zip, end) != 0x06054b50)
        --end;
    if (end < 0)
        return {};
    std::vector<ZipEntry> entries;
    qsizetype at = qsizetype(zipU32(zip, end + 16));
    for (uint32_t e = 0, count = zipU16(zip, end + 10); e < count; ++e) {
        if (zipU32(zip, at) != 0x02014b50)
            return {};
        const uint32_t nameLength = zipU16(zip, at + 28);
        entries.push_back({QString::fromUtf8(zip.mid(at + 46, nameLength)), zipU16(zip, at + 8), zipU16(zip, at + 10),
                           zipU32(zip, at + 20), zipU32(zip, at + 24), qsizetype(zipU32(zip, at + 42))});
        at += 46 + nameLength + zipU16(zip, at + 30) + zipU16(zip, at + 32);
    }
    return entries;
}

// The members of a ZIP archive by name, inflated. Empty when the archive is broken.
inline QMap<QString, QByteArray> unzip(const QByteArray &zip)
{
    QMap<QString, QByteArray> files;
    for (const ZipEntry &entry : zipEntries(zip)) {
        if (zipU32(zip, entry.local) != 0x04034b50)
            return {};
        const qsizetype data = entry.local + 30 + zipU16(zip, entry.local + 26) + zipU16(zip, entry.local + 28);
        const QByteArray in = zip.mid(data, entry.packed);
        QByteArray out;
        if (entry.method == 0) {
            out = in;
        } else if (entry.method == 8) {
            out.resize(qsizetype(entry.size));
            z_stream z{};
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
                return {};
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
            z.avail_in = uInt(in.size());
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            const int r = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            if (r != Z_STREAM_END || z.total_out != entry.size)
                return {};
        } else {
            return {};
        }
        files.insert(entry.name, out);
    }
    return files;
}

struct XlsxCell
{
    enum class Type { Number, Text, Formula, Other };
    Type type = Type::Other;
    QString text;       // a text's content, or a number as written
    double number = 0;
    int style = 0;      // the s attribute: 0 is the default style
};

struct XlsxSheet
{
    QString name;
    std::map<std::pair<int, int>, XlsxCell> cells;  // (row, column) from 0
    int frozenRows = 0;
    const XlsxCell *at(int row, int column) const
    {
        const auto it = cells.find({row, column});
        return it == cells.end() ? nullptr : &it->second;
    }
};

// "AB12" → row 11, column 27.
inline std::pair<int, int> cellRef(QStringView ref)
{
    int column = 0, i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    return {ref.mid(i).toInt() - 1, column - 1};
}

// Every sheet of the workbook in order; empty when the file is no workbook.
inline std::vector<XlsxSheet> readXlsx(const QByteArray &bytes)
{
    const QMap<QString, QByteArray> files = unzip(bytes);
    std::vector<XlsxSheet> sheets;
    QStringList shared;
    {
        QXmlStreamReader x(files.value(QStringLiteral("xl/sharedStrings.xml")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("si"))
                shared << x.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    QMap<QString, QString> targets;  // relationship id → member
    {
        QXmlStreamReader x(files.value(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship"))
                targets.insert(x.attributes().value(QLatin1String("Id")).toString(),
                               QStringLiteral("xl/") + x.attributes().value(QLatin1String("Target")).toString());
    }
    QXmlStreamReader book(files.value(QStringLiteral("xl/workbook.xml")));
    while (!book.atEnd()) {
        if (book.readNext() != QXmlStreamReader::StartElement || book.name() != QLatin1String("sheet"))
            continue;
        XlsxSheet sheet;
        sheet.name = book.attributes().value(QLatin1String("name")).toString();
        const QString member = targets.value(book.attributes().value(QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"), QLatin1String("id")).toString());
        QXmlStreamReader x(files.value(member));
        XlsxCell *cell = nullptr;
        QString type;
        while (!x.atEnd()) {
            const auto token = x.readNext();
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = x.attributes();
            if (x.name() == QLatin1String("pane") && a.value(QLatin1String("state")) == QLatin1String("frozen")) {
                sheet.frozenRows = a.value(QLatin1String("ySplit")).toInt();
            } else if (x.name() == QLatin1String("c")) {
                cell = &sheet.cells[cellRef(a.value(QLatin1String("r")))];
                type = a.value(QLatin1String("t")).toString();
                cell->style = a.value(QLatin1String("s")).toInt();
                cell->type = type.isEmpty() || type == QLatin1String("n") ? XlsxCell::Type::Number : XlsxCell::Type::Other;
            } else if (cell && x.name() == QLatin1String("f")) {
                cell->type = XlsxCell::Type::Formula;
                cell->text = x.readElementText();
            } else if (cell && x.name() == QLatin1String("v") && cell->type != XlsxCell::Type::Formula) {
                const QString v = x.readElementText();
                if (type == QLatin1String("s")) {
                    cell->type = XlsxCell::Type::Text;
                    cell->text = shared.value(v.toInt());
                } else if (cell->type == XlsxCell::Type::Number) {
                    cell->text = v;
                    cell->number = v.toDouble();
                }
            } else if (cell && x.name() == QLatin1String("is")) {
                cell->type = XlsxCell::Type::Text;
                cell->text = x.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

} // namespace corvane::test
