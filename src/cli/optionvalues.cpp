// SPDX-License-Identifier: GPL-3.0-or-later
#include "optionvalues.h"

#include "characterrules.h"
#include "choices.h"
#include "gridrules.h"
#include "resultnames.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace OptionValues {

namespace {

// The value is trimmed and then read as a base-ten int. Empty text, non-digits and values outside
// int all fail.
std::optional<int> wholeNumber(const QString &value)
{
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

// A numeric value is matched only against the point sizes, and anything else only against the
// names, ignoring case. A number that is not in the list fails rather than being tried as a name.
// Either way the point size is returned.
std::optional<int> fontSize(const QString &value)
{
    const std::optional<int> points = wholeNumber(value);
    for (const Choices::FontSize &size : Choices::fontSizes) {
        if (points ? *points == size.points
                   : value.trimmed().compare(QLatin1String(size.name), Qt::CaseInsensitive) == 0)
            return size.points;
    }
    return std::nullopt;
}

// All the point sizes come first, then all the names, in the form "p1, p2 or name1, name2". The
// same text appears in the help and in the error message.
QString fontSizeChoices()
{
    QStringList points, names;
    for (const Choices::FontSize &size : Choices::fontSizes) {
        points << QString::number(size.points);
        names << QLatin1String(size.name);
    }
    return points.join(QLatin1String(", ")) + QLatin1String(" or ") +
           names.join(QLatin1String(", "));
}

// The window's background names, joined with commas, for the help and error texts.
QString backgroundNames()
{
    QStringList names;
    for (const Choices::Background &colour : Choices::backgrounds)
        names << QLatin1String(colour.name);
    return names.join(QLatin1String(", "));
}

// Both ends are inclusive, as width checks.
QString widthRange()
{
    return QStringLiteral("%1 to %2").arg(Choices::minimumWidth).arg(Choices::maximumWidth);
}

// A whole number between Choices::minimumWidth and Choices::maximumWidth, both ends included.
std::optional<int> width(const QString &value)
{
    const std::optional<int> columns = wholeNumber(value);
    if (!columns || *columns < Choices::minimumWidth || *columns > Choices::maximumWidth)
        return std::nullopt;
    return columns;
}

// The window's own names are tried first, ignoring case. After that comes any colour QColor can
// parse, which must be fully opaque, so "transparent" is refused.
std::optional<QColor> background(const QString &value)
{
    const QString name = value.trimmed();
    for (const Choices::Background &colour : Choices::backgrounds) {
        if (name.compare(QLatin1String(colour.name), Qt::CaseInsensitive) == 0)
            return QColor(colour.rgb);
    }
    // Eight hex digits carry an alpha: "#ff000080" would be read as #AARRGGBB, a translucent
    // navy. A background is opaque, so neither reading is taken.
    if (name.startsWith(QLatin1Char('#')) && name.size() == 9)
        return std::nullopt;
    const QColor colour = QColor::fromString(name);
    if (!colour.isValid() || colour.alpha() != 255)
        return std::nullopt;
    return colour;
}

// The value is read as an unsigned 32-bit number. toUInt reports failure for text that is not a
// number and for values past the 32-bit range.
std::optional<quint32> seed(const QString &value)
{
    bool ok = false;
    const quint32 number = value.trimmed().toUInt(&ok);
    return ok ? std::optional<quint32>(number) : std::nullopt;
}

// Frames are counted from 1 up to mostFrames, both ends included.
std::optional<int> frame(const QString &value)
{
    const std::optional<int> number = wholeNumber(value);
    return number && *number >= 1 && *number <= mostFrames ? number : std::nullopt;
}

// 0 is allowed and means play until interrupted. The upper bound is mostPlays.
std::optional<int> plays(const QString &value)
{
    const std::optional<int> number = wholeNumber(value);
    return number && *number >= 0 && *number <= mostPlays ? number : std::nullopt;
}

// Between 1 and mostPicturesAtOnce, both ends included.
std::optional<int> picturesAtOnce(const QString &value)
{
    const std::optional<int> count = wholeNumber(value);
    if (!count || *count < 1 || *count > mostPicturesAtOnce)
        return std::nullopt;
    return count;
}

// "W/H" or a single number, where a bare number means W/1. heightRead starts true so that a single
// number passes. The > 0 tests also refuse NaN. For example, "1/2" gives 0.5, "2" gives 2, and
// "1/20" gives 0.05, which is below 0.1 and refused.
std::optional<double> cellRatio(const QString &value)
{
    const QStringList parts = value.trimmed().split(QLatin1Char('/'));
    if (parts.size() > 2)
        return std::nullopt;
    bool widthRead = false;
    bool heightRead = true;
    const double width = parts.constFirst().trimmed().toDouble(&widthRead);
    const double height = parts.size() == 2 ? parts.constLast().trimmed().toDouble(&heightRead) : 1;
    if (!widthRead || !heightRead || !(width > 0) || !(height > 0))
        return std::nullopt;
    const double ratio = width / height;
    if (!(ratio >= 0.1 && ratio <= 10))
        return std::nullopt;
    return ratio;
}

// Rows run from 1 to GridRules::GridSideLimit, both ends included.
std::optional<int> rows(const QString &value)
{
    const std::optional<int> number = wholeNumber(value);
    if (!number || *number < 1 || *number > GridRules::GridSideLimit)
        return std::nullopt;
    return number;
}

// The value is lowercased, so "80X24" is read like "80x24". Any count of parts other than two,
// such as "80x24x2", is refused. The columns follow width's rules and the rows follow rows' rules.
std::optional<QSize> size(const QString &value)
{
    const QStringList parts = value.trimmed().toLower().split(QLatin1Char('x'));
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<int> columns = width(parts.constFirst());
    const std::optional<int> lines = rows(parts.constLast());
    if (!columns || !lines)
        return std::nullopt;
    return QSize(*columns, *lines);
}

// An empty result means every character can be drawn. Otherwise the first refused character is
// named. Codes below 0x20, or from 0x7f to 0x9f, are called control characters, and any other
// refused code is called a bidi control.
QString charactersProblem(const QString &value)
{
    const std::optional<char32_t> character = CharacterRules::firstRefused(value);
    if (!character)
        return {};
    const bool control = *character < 0x20 || (*character >= 0x7f && *character <= 0x9f);
    return QStringLiteral("--characters holds %1, %2, which cannot be drawn")
        .arg(CharacterRules::codeName(*character),
             control ? QStringLiteral("a control character") : QStringLiteral("a bidi control"));
}

// A picture format's suffix, a result's suffix, or "ascii" for the text.
static std::optional<OutputTarget> resultType(const QString &name)
{
    // A dot is prepended so the entry is read as a file suffix. "png" and "jpg", for example,
    // become picture results with that format.
    const QByteArray format = Choices::pictureFormatOf(QStringLiteral(".") + name);
    if (!format.isEmpty())
        return OutputTarget{Result::Picture, format, QString()};
    if (name == QLatin1String("ascii"))
        return OutputTarget{Result::Text, QByteArray(), QString()};
    // The picture kind is skipped, because its suffixes were already tried as picture formats
    // above.
    for (const Result result : resultsInOrder) {
        if (result != Result::Picture && name == ResultNames::suffix(result))
            return OutputTarget{result, QByteArray(), QString()};
    }
    return std::nullopt;
}

// Each comma-separated entry is trimmed and lowercased. One unknown entry fails the whole list.
// Entries sharing a suffix are kept once, in first-seen order, so "png, PNG,txt" gives png then
// txt.
std::optional<QList<OutputTarget>> resultTypes(const QString &value)
{
    QList<OutputTarget> outputs;
    QStringList seen;
    for (const QString &entry : value.split(QLatin1Char(','))) {
        const std::optional<OutputTarget> output = resultType(entry.trimmed().toLower());
        if (!output)
            return std::nullopt;
        const QString suffix = suffixOf(*output);
        if (!seen.contains(suffix)) {
            seen << suffix;
            outputs << *output;
        }
    }
    return outputs;
}

// Optimal string alignment distance: edits with transpositions of neighbours, case ignored.
static int editDistance(const QString &a, const QString &b)
{
    const QString x = a.toLower();
    const QString y = b.toLower();
    QList<QList<int>> d(x.size() + 1, QList<int>(y.size() + 1, 0));
    for (qsizetype i = 0; i <= x.size(); ++i)
        d[i][0] = int(i);
    for (qsizetype j = 0; j <= y.size(); ++j)
        d[0][j] = int(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const int cost = x[i - 1] == y[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[x.size()][y.size()];
}

// An empty word gets no guess.
QString closest(const QString &word, const QStringList &names)
{
    if (word.isEmpty())
        return {};
    // A slip is at most a third of the word, and never more than two edits.
    const int allowed = std::min(2, int(word.size()) / 3);
    QString best;
    // Because only strictly smaller distances replace the best, the earliest name wins a tie. For
    // example, "hieght" (6 letters, 2 edits allowed) gives "height".
    int bestDistance = allowed + 1;
    for (const QString &name : names) {
        const int distance = editDistance(word, name);
        if (distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    if (!best.isEmpty())
        return best;
    // When nothing is close enough, a name that alone starts with the word is taken. For example,
    // "ver" (1 edit allowed) is 4 edits from "version", but "version" is the only long name
    // starting with it.
    QStringList starting;
    for (const QString &name : names) {
        if (name.startsWith(word, Qt::CaseInsensitive))
            starting << name;
    }
    return starting.size() == 1 ? starting.constFirst() : QString();
}

// A picture is identified by its format, and any other result by its kind's suffix. resultTypes
// uses this to drop duplicates.
QString suffixOf(const OutputTarget &output)
{
    return output.kind == Result::Picture ? QString::fromLatin1(output.pictureFormat)
                                          : ResultNames::suffix(output.kind);
}

} // namespace OptionValues
