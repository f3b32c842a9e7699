#include "optionvalues.h"

#include "characterrules.h"
#include "choices.h"
#include "resultnames.h"

#include <QFileInfo>
#include <QStringList>

namespace OptionValues {

namespace {

std::optional<int> wholeNumber(const QString &value)
{
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

} // namespace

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

QString backgroundNames()
{
    QStringList names;
    for (const Choices::Background &colour : Choices::backgrounds)
        names << QLatin1String(colour.name);
    return names.join(QLatin1String(", "));
}

QString widthRange()
{
    return QStringLiteral("%1 to %2").arg(Choices::minimumWidth).arg(Choices::maximumWidth);
}

std::optional<int> width(const QString &value)
{
    const std::optional<int> columns = wholeNumber(value);
    if (!columns || *columns < Choices::minimumWidth || *columns > Choices::maximumWidth)
        return std::nullopt;
    return columns;
}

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

std::optional<quint32> seed(const QString &value)
{
    bool ok = false;
    const quint32 number = value.trimmed().toUInt(&ok);
    return ok ? std::optional<quint32>(number) : std::nullopt;
}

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
    const QByteArray format = Choices::pictureFormatOf(QStringLiteral(".") + name);
    if (!format.isEmpty())
        return OutputTarget{Result::Picture, format, QString()};
    if (name == QLatin1String("ascii"))
        return OutputTarget{Result::Text, QByteArray(), QString()};
    for (const Result result : resultsInOrder) {
        if (result != Result::Picture && name == ResultNames::suffix(result))
            return OutputTarget{result, QByteArray(), QString()};
    }
    return std::nullopt;
}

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

QString suffixOf(const OutputTarget &output)
{
    return output.kind == Result::Picture ? QString::fromLatin1(output.pictureFormat)
                                          : ResultNames::suffix(output.kind);
}

} // namespace OptionValues
