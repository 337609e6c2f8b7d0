#include "print/paper_font.h"

#include "util/log_categories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QSaveFile>
#include <QStandardPaths>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <vector>

namespace {

const QString sourceFamily = QStringLiteral("Noto Sans CJK JP");
const QString paperFamily = QStringLiteral("Velmora Noto Sans JP");
const QString fallbackFamily = QStringLiteral("Noto Sans JP");

quint16 read16(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    return qFromBigEndian<quint16>(data.constData() + at);
}

quint32 read32(const QByteArray &data, qsizetype at)
{
    if (at < 0 || at + 4 > data.size())
        return 0;
    return qFromBigEndian<quint32>(data.constData() + at);
}

void put16(QByteArray &data, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    data.append(bytes, 2);
}

void put32(QByteArray &data, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    data.append(bytes, 4);
}

using CharacterMap = std::map<char32_t, quint32>;

// The characters of a format 12 subtable (segmented coverage) starting at `at`.
void readFormat12(const QByteArray &cmap, qsizetype at, CharacterMap &map)
{
    const quint32 groups = read32(cmap, at + 12);
    for (quint32 g = 0; g < groups; ++g) {
        const qsizetype group = at + 16 + 12 * qsizetype(g);
        if (group + 12 > cmap.size())
            return;
        const quint32 first = read32(cmap, group);
        const quint32 last = std::min<quint32>(read32(cmap, group + 4), 0x10FFFF);
        const quint32 glyph = read32(cmap, group + 8);
        for (quint32 c = first; c <= last && c >= first; ++c)
            map[c] = glyph + (c - first);
    }
}

// The characters of a format 4 subtable (the basic plane by segments) starting at `at`.
void readFormat4(const QByteArray &cmap, qsizetype at, CharacterMap &map)
{
    const int segments = read16(cmap, at + 6) / 2;
    const qsizetype ends = at + 14;
    const qsizetype starts = ends + 2 * segments + 2;
    const qsizetype deltas = starts + 2 * segments;
    const qsizetype rangeOffsets = deltas + 2 * segments;
    for (int s = 0; s < segments; ++s) {
        const quint16 first = read16(cmap, starts + 2 * s);
        const quint16 last = read16(cmap, ends + 2 * s);
        const quint16 delta = read16(cmap, deltas + 2 * s);
        const quint16 rangeOffset = read16(cmap, rangeOffsets + 2 * s);
        for (quint32 c = first; c <= last && c != 0xFFFF; ++c) {
            quint16 glyph = 0;
            if (rangeOffset == 0) {
                glyph = quint16(c + delta);
            } else {
                const qsizetype slot = rangeOffsets + 2 * s + rangeOffset + 2 * qsizetype(c - first);
                glyph = read16(cmap, slot);
                if (glyph != 0)
                    glyph = quint16(glyph + delta);
            }
            if (glyph != 0)
                map[c] = glyph;
        }
    }
}

// The Unicode characters of a 'cmap' table, from its fullest Unicode subtable; the variation
// sequences subtable (format 14), whole, in `variations`.
CharacterMap readCharacterMap(const QByteArray &cmap, QByteArray &variations)
{
    CharacterMap map;
    const int count = read16(cmap, 2);
    qsizetype full = -1;
    qsizetype basic = -1;
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 4 + 8 * i;
        const quint16 platform = read16(cmap, record);
        const quint16 encoding = read16(cmap, record + 2);
        const qsizetype at = read32(cmap, record + 4);
        const quint16 format = read16(cmap, at);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode)
            continue;
        if (format == 12 && full < 0)
            full = at;
        else if (format == 4 && basic < 0)
            basic = at;
        else if (format == 14 && variations.isEmpty())
            variations = cmap.mid(at, read32(cmap, at + 2));
    }
    if (full >= 0)
        readFormat12(cmap, full, map);
    else if (basic >= 0)
        readFormat4(cmap, basic, map);
    return map;
}

// Which of the characters that share a glyph keeps it (the lowest rank wins, then the lowest
// code point): ideographs before their radicals and compatibility twins, kana and CJK
// punctuation (the ideographic space, ・, 〈〉) and full-width forms before look-alikes from
// other blocks, Latin before the rest.
int rank(char32_t c)
{
    const auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    if (in(0x2E80, 0x2FDF) || in(0xF900, 0xFAFF) || in(0x2F800, 0x2FA1F))
        return 4;
    if (in(0x3400, 0x4DBF) || in(0x4E00, 0x9FFF) || in(0x20000, 0x3FFFF))
        return 0;
    if (in(0x3000, 0x30FF) || in(0x3130, 0x318F) || in(0xFF00, 0xFFEF))
        return 1;
    if (in(0x0000, 0x00FF) || in(0x2000, 0x206F))
        return 2;
    return 3;
}

// Drops from `map` every character whose glyph a better-ranked character also reaches.
void keepOneCharacterPerGlyph(CharacterMap &map)
{
    std::map<quint32, char32_t> keeper;
    for (const auto &[c, glyph] : map) {
        auto [it, added] = keeper.try_emplace(glyph, c);
        if (!added && rank(c) < rank(it->second))
            it->second = c;
    }
    for (auto it = map.begin(); it != map.end();) {
        if (it->second != 0 && keeper[it->second] != it->first)
            it = map.erase(it);
        else
            ++it;
    }
}

// A 'cmap' table: one format 12 subtable for Unicode (platform 0 encoding 4, platform 3 encoding
// 10) and the variation sequences as they were.
QByteArray writeCharacterMap(const CharacterMap &map, const QByteArray &variations)
{
    QByteArray groups;
    quint32 groupCount = 0;
    auto it = map.begin();
    while (it != map.end()) {
        const char32_t first = it->first;
        const quint32 glyph = it->second;
        char32_t last = first;
        auto next = std::next(it);
        while (next != map.end() && next->first == last + 1 && next->second == glyph + (next->first - first)) {
            last = next->first;
            ++next;
        }
        put32(groups, first);
        put32(groups, last);
        put32(groups, glyph);
        ++groupCount;
        it = next;
    }
    QByteArray format12;
    put16(format12, 12);
    put16(format12, 0);
    put32(format12, quint32(16 + groups.size()));
    put32(format12, 0);
    put32(format12, groupCount);
    format12 += groups;

    const bool withVariations = !variations.isEmpty();
    const quint16 records = withVariations ? 3 : 2;
    const quint32 format12At = 4 + 8 * records;
    const quint32 variationsAt = format12At + quint32(format12.size());
    QByteArray cmap;
    put16(cmap, 0);
    put16(cmap, records);
    put16(cmap, 0);
    put16(cmap, 4);
    put32(cmap, format12At);
    if (withVariations) {
        put16(cmap, 0);
        put16(cmap, 5);
        put32(cmap, variationsAt);
    }
    put16(cmap, 3);
    put16(cmap, 10);
    put32(cmap, format12At);
    cmap += format12;
    cmap += variations;
    return cmap;
}

// The string of a Windows English record of a 'name' table, or an empty one.
QString nameRecord(const QByteArray &name, quint16 id)
{
    const int count = read16(name, 2);
    const qsizetype strings = read16(name, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + 12 * i;
        if (read16(name, record) != 3 || read16(name, record + 2) != 1 || read16(name, record + 4) != 0x409
            || read16(name, record + 6) != id)
            continue;
        const QByteArray bytes = name.mid(strings + read16(name, record + 10), read16(name, record + 8));
        QString text;
        for (qsizetype at = 0; at + 1 < bytes.size(); at += 2)
            text += QChar(read16(bytes, at));
        return text;
    }
    return {};
}

// A 'name' table with the copy's own family and style, and the copyright, version, trademark and
// licence of the original.
QByteArray writeNames(const QByteArray &original, const QString &family, const QString &style)
{
    QString postScript = family + QLatin1Char('-') + style;
    postScript.remove(QLatin1Char(' '));
    const std::vector<std::pair<quint16, QString>> records = {
        {0, nameRecord(original, 0)}, {1, family},
        {2, style},                   {3, postScript + QLatin1Char(';') + nameRecord(original, 5)},
        {4, family + QLatin1Char(' ') + style},
        {5, nameRecord(original, 5)}, {6, postScript},
        {7, nameRecord(original, 7)}, {13, nameRecord(original, 13)},
        {14, nameRecord(original, 14)},
    };
    QByteArray strings;
    QByteArray table;
    quint16 count = 0;
    for (const auto &[id, text] : records)
        count += text.isEmpty() ? 0 : 1;
    put16(table, 0);
    put16(table, count);
    put16(table, quint16(6 + 12 * count));
    for (const auto &[id, text] : records) {
        if (text.isEmpty())
            continue;
        QByteArray utf16;
        for (const QChar ch : text)
            put16(utf16, ch.unicode());
        put16(table, 3);
        put16(table, 1);
        put16(table, 0x409);
        put16(table, id);
        put16(table, quint16(utf16.size()));
        put16(table, quint16(strings.size()));
        strings += utf16;
    }
    return table + strings;
}

quint32 checksum(const QByteArray &data)
{
    quint32 sum = 0;
    for (qsizetype at = 0; at < data.size(); at += 4) {
        char word[4] = {0, 0, 0, 0};
        std::copy_n(data.constData() + at, std::min<qsizetype>(4, data.size() - at), word);
        sum += qFromBigEndian<quint32>(word);
    }
    return sum;
}

// An OpenType font file of `tables` (tag → data).
QByteArray writeFont(std::map<QByteArray, QByteArray> tables, bool outlinesInCff)
{
    auto head = tables.find(QByteArrayLiteral("head"));
    if (head != tables.end() && head->second.size() >= 12)
        head->second.replace(8, 4, QByteArray(4, '\0'));
    const quint16 count = quint16(tables.size());
    quint16 power = 1;
    quint16 exponent = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++exponent;
    }
    QByteArray font;
    put32(font, outlinesInCff ? 0x4F54544F : 0x00010000);
    put16(font, count);
    put16(font, quint16(power * 16));
    put16(font, exponent);
    put16(font, quint16(count * 16 - power * 16));
    quint32 offset = 12 + 16 * quint32(count);
    QByteArray body;
    for (const auto &[tag, data] : tables) {
        font += tag;
        put32(font, checksum(data));
        put32(font, offset);
        put32(font, quint32(data.size()));
        body += data;
        body += QByteArray((4 - data.size() % 4) % 4, '\0');
        offset = 12 + 16 * quint32(count) + quint32(body.size());
    }
    font += body;
    if (head != tables.end() && head->second.size() >= 12) {
        const qsizetype headAt = read32(font, 12 + 16 * std::distance(tables.begin(), head) + 8);
        char adjustment[4];
        qToBigEndian(quint32(0xB1B0AFBA - checksum(font)), adjustment);
        font.replace(headAt + 8, 4, adjustment, 4);
    }
    return font;
}

// Raised whenever withOneCharacterPerGlyph makes a different file: copies made by another
// version are then made again.
constexpr int builderVersion = 1;

// Where the copy of `raw` is kept between runs: the user's cache folder, under a name that
// stands for the source font file (its 'head' table holds the file's checksum and dates, its
// 'name' table the version) and the builder's version.
QString cachedCopyPath(const QRawFont &raw, const QString &style)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty())
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(raw.fontTable("head"));
    hash.addData(raw.fontTable("name"));
    hash.addData(raw.fontTable("maxp"));
    hash.addData(QByteArray::number(builderVersion));
    hash.addData(paperFamily.toUtf8());
    hash.addData(style.toUtf8());
    return QDir(folder).filePath(QStringLiteral("paper-fonts/%1-%2.otf")
                                     .arg(style, QString::fromLatin1(hash.result().toHex().left(32))));
}

bool registered(int id)
{
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(paperFamily);
}

// Registers the copy of the installed family in `weight`; false when there is none. The copy is
// read from the cache when it is there (a few milliseconds, and the font stays in the file rather
// than in the process's memory), else made and kept there for the next run.
bool addPaperFont(QFont::Weight weight, const QString &style)
{
    QFont font(sourceFamily);
    font.setWeight(weight);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || raw.familyName() != sourceFamily)
        return false;
    // A missing bold cut is made bold by Qt from the regular copy, as it would be from the original.
    if (weight >= QFont::DemiBold && raw.weight() < QFont::DemiBold)
        return false;
    const QString cached = cachedCopyPath(raw, style);
    if (!cached.isEmpty() && QFileInfo::exists(cached)) {
        if (registered(QFontDatabase::addApplicationFont(cached)))
            return true;
        // A damaged copy is made again.
        qCWarning(printLog, "Velmora: the paper font copy %s could not be used; it is made again", qPrintable(cached));
        QFile::remove(cached);
    }
    const QByteArray data = PaperFont::withOneCharacterPerGlyph(raw, paperFamily, style);
    if (data.isEmpty())
        return false;
    if (!cached.isEmpty() && QDir().mkpath(QFileInfo(cached).absolutePath())) {
        QSaveFile file(cached);
        if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit()) {
            if (registered(QFontDatabase::addApplicationFont(cached)))
                return true;
        } else {
            qCInfo(printLog, "Velmora: the paper font copy could not be kept in %s (%s)", qPrintable(cached),
                   qPrintable(file.errorString()));
        }
    }
    return registered(QFontDatabase::addApplicationFontFromData(data));
}

} // namespace

namespace PaperFont {

QString textFamily()
{
    static const QString family = [] {
        if (!addPaperFont(QFont::Normal, QStringLiteral("Regular"))) {
            qCWarning(printLog, "Velmora: no copy of %s for paper; PDF text may name radicals for ideographs",
                     qPrintable(sourceFamily));
            return fallbackFamily;
        }
        addPaperFont(QFont::Bold, QStringLiteral("Bold"));
        return paperFamily;
    }();
    return family;
}

QByteArray withOneCharacterPerGlyph(const QRawFont &font, const QString &family, const QString &style)
{
    QByteArray variations;
    CharacterMap map = readCharacterMap(font.fontTable("cmap"), variations);
    if (map.empty())
        return {};
    keepOneCharacterPerGlyph(map);

    std::map<QByteArray, QByteArray> tables;
    // Every table a renderer or a PDF writer reads; the signature (DSIG) would no longer match.
    static const char *const copied[] = {"BASE", "CFF ", "CFF2", "GDEF", "GPOS", "GSUB", "OS/2", "VORG", "cvt ",
                                         "fpgm", "gasp", "glyf", "head", "hhea", "hmtx", "kern", "loca", "maxp",
                                         "post", "prep", "vhea", "vmtx", "STAT", "JSTF", "MATH"};
    for (const char *tag : copied) {
        const QByteArray data = font.fontTable(tag);
        if (!data.isEmpty())
            tables.emplace(QByteArray(tag), data);
    }
    if (!tables.count("head") || !tables.count("maxp") || !tables.count("hmtx"))
        return {};
    tables.emplace(QByteArrayLiteral("cmap"), writeCharacterMap(map, variations));
    tables.emplace(QByteArrayLiteral("name"), writeNames(font.fontTable("name"), family, style));
    const bool outlinesInCff = tables.count("CFF ") || tables.count("CFF2");
    return writeFont(std::move(tables), outlinesInCff);
}

} // namespace PaperFont
