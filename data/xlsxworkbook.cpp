// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/xlsxworkbook.h"

#include "corvane/version.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>
#include <zip.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane {

namespace {

QString headerText(const SheetColumn &c)
{
    return c.unit.isEmpty() ? c.name : QStringLiteral("%1 (%2)").arg(c.name, c.unit);
}

QString lxwText(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

// One sheet's cells, row after row, as the constant-memory mode wants them.
QString writeSheet(lxw_workbook *book, lxw_worksheet *sheet, const SheetTable &t, lxw_format *header,
                   std::array<lxw_format *, 10> &decimalFormats)
{
    if (t.rows.size() + 1 > size_t(kXlsxMaxRows))
        return QStringLiteral("sheet '%1' has %2 rows; a sheet holds at most %3").arg(t.name).arg(t.rows.size() + 1).arg(kXlsxMaxRows);
    size_t columns = t.columns.size();
    for (const auto &row : t.rows)
        columns = std::max(columns, row.size());
    if (columns > size_t(kXlsxMaxColumns))
        return QStringLiteral("sheet '%1' has %2 columns; a sheet holds at most %3").arg(t.name).arg(columns).arg(kXlsxMaxColumns);

    // Wide enough for the header and the first rows, within reason.
    for (size_t c = 0; c < columns; ++c) {
        qsizetype width = c < t.columns.size() ? headerText(t.columns[c]).size() : 0;
        for (size_t r = 0; r < std::min<size_t>(t.rows.size(), 50); ++r)
            if (c < t.rows[r].size() && t.rows[r][c].type == SheetCell::Type::Text)
                width = std::max(width, t.rows[r][c].text.size());
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), double(std::clamp<qsizetype>(width + 2, 8, 40)), nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);

    const auto check = [&](lxw_error e, size_t row, size_t column) -> QString {
        if (e == LXW_NO_ERROR)
            return {};
        return QStringLiteral("sheet '%1', row %2, column %3: %4").arg(t.name).arg(row + 1).arg(column + 1).arg(lxwText(e));
    };
    for (size_t c = 0; c < t.columns.size(); ++c)
        if (QString e = check(worksheet_write_string(sheet, 0, lxw_col_t(c), headerText(t.columns[c]).toUtf8().constData(), header),
                              0, c);
            !e.isEmpty())
            return e;
    QByteArray utf8;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (size_t c = 0; c < t.rows[r].size(); ++c) {
            const SheetCell &cell = t.rows[r][c];
            lxw_error e = LXW_NO_ERROR;
            switch (cell.type) {
            case SheetCell::Type::Absent: break;
            case SheetCell::Type::Number: {
                if (!std::isfinite(cell.number))
                    break;  // no value a spreadsheet could hold: left empty
                lxw_format *format = nullptr;
                if (cell.decimals >= 0) {
                    const size_t d = std::min<size_t>(size_t(cell.decimals), decimalFormats.size() - 1);
                    if (!decimalFormats[d]) {
                        decimalFormats[d] = workbook_add_format(book);
                        const QByteArray pattern = d == 0 ? QByteArray("0") : "0." + QByteArray(qsizetype(d), '0');
                        format_set_num_format(decimalFormats[d], pattern.constData());
                    }
                    format = decimalFormats[d];
                }
                e = worksheet_write_number(sheet, row, lxw_col_t(c), cell.number, format);
                break;
            }
            case SheetCell::Type::Text:
                utf8 = cell.text.toUtf8();
                e = worksheet_write_string(sheet, row, lxw_col_t(c), utf8.constData(), nullptr);
                break;
            }
            if (QString m = check(e, r + 1, c); !m.isEmpty())
                return m;
        }
    }
    return {};
}

} // namespace

QString xlsxBytes(std::span<const SheetTable> sheets, QByteArray &out)
{
    out.clear();
    // libxlsxwriter writes to a file name: a private folder holds it and its scratch files.
    QTemporaryDir dir;
    if (!dir.isValid())
        return QStringLiteral("no folder for the workbook's scratch files: %1").arg(dir.errorString());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("book.xlsx")));
    QByteArray tmp = QFile::encodeName(dir.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = tmp.data();
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book)
        return QStringLiteral("the workbook could not be started");

    QByteArray comments = QByteArray("Made by ") + kProgramName + ' ' + kProgramVersion;
    lxw_doc_properties properties{};
    properties.comments = comments.data();
    workbook_set_properties(book, &properties);
    lxw_format *header = workbook_add_format(book);
    format_set_bold(header);
    std::array<lxw_format *, 10> decimalFormats{};

    QString problem;
    for (const SheetTable &t : sheets) {
        const QByteArray name = t.name.toUtf8();
        if (lxw_error e = workbook_validate_sheet_name(book, name.constData()); e != LXW_NO_ERROR) {
            problem = QStringLiteral("sheet name '%1': %2").arg(t.name, lxwText(e));
            break;
        }
        lxw_worksheet *sheet = workbook_add_worksheet(book, name.constData());
        if (!sheet) {
            problem = QStringLiteral("sheet '%1' could not be added").arg(t.name);
            break;
        }
        problem = writeSheet(book, sheet, t, header, decimalFormats);
        if (!problem.isEmpty())
            break;
    }
    // Closing also frees the workbook, whatever went wrong before.
    const lxw_error closed = workbook_close(book);
    if (!problem.isEmpty())
        return problem;
    if (closed != LXW_NO_ERROR)
        return QStringLiteral("the workbook could not be written: %1").arg(lxwText(closed));
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the finished workbook could not be read back: %1").arg(file.errorString());
    out = file.readAll();
    return {};
}

} // namespace corvane

// libxlsxwriter compresses each part of a workbook at zlib's default level and offers no
// other. A large sheet spends most of its writing time there (9999 JIP rows are 24 MB of
// XML: 0.5 s at the default level, 0.15 s at the fastest, for a file 17 % larger), so the
// one minizip call it makes per part is taken here and passed on at the fastest level.
// The program's own definition comes before the shared library's in the dynamic
// linker's search, so libxlsxwriter's call reaches this one; nothing else here uses
// minizip. The zip's "super fast" flag bits show it took effect.
extern "C" int zipOpenNewFileInZip4_64(zipFile file, const char *filename, const zip_fileinfo *zipfi,
                                       const void *extrafield_local, uInt size_extrafield_local,
                                       const void *extrafield_global, uInt size_extrafield_global,
                                       const char *comment, int method, int level, int raw, int windowBits,
                                       int memLevel, int strategy, const char *password, uLong crcForCrypting,
                                       uLong versionMadeBy, uLong flagBase, int zip64)
{
    using Open = decltype(&zipOpenNewFileInZip4_64);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
    if (!next)
        return ZIP_INTERNALERROR;
    if (method == Z_DEFLATED && level == Z_DEFAULT_COMPRESSION)
        level = Z_BEST_SPEED;
    return next(file, filename, zipfi, extrafield_local, size_extrafield_local, extrafield_global,
                size_extrafield_global, comment, method, level, raw, windowBits, memLevel, strategy, password,
                crcForCrypting, versionMadeBy, flagBase, zip64);
}
