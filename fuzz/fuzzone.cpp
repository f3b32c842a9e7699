#include "fuzzone.h"

#include "choices.h"
#include "conversion.h"
#include "picturefile.h"

#include <QImage>
#include <QtGlobal>

#include <iterator>

namespace FuzzOne {

namespace {

// Takes each result as it is made and checks what the conversion promises about it.
class CheckingSink : public ConversionSink
{
public:
    explicit CheckingSink(Outcome &outcome) : outcome(outcome) {}

    ConversionProgress progress(ConversionStage) override
    {
        ConversionProgress progress;
        progress.rowDone = [](int rowsDone) { return rowsDone < rowBudget; };
        return progress;
    }

    void takePicture(PictureResult &&result) override
    {
        outcome.pictureError = result.error;
        // An empty grid still gives the picture of the bare border.
        const bool made =
            result.error == ConversionError::None || result.error == ConversionError::EmptyGrid;
        if (made == result.picture.isNull())
            outcome.broken << QStringLiteral("a picture comes exactly with no error or an empty "
                                             "grid");
    }

    void takeSvg(TextResult &&result) override { checkText(result, QStringLiteral("SVG")); }

    void takePage(TextResult &&result) override
    {
        outcome.pageError = result.error;
        // With an error the page is the error page.
        if (result.text.isEmpty())
            outcome.broken << QStringLiteral("the page is never empty");
    }

    void takeAnsi(TextResult &&result) override
    {
        checkText(result, QStringLiteral("terminal text"));
    }

    void takeText(TextResult &&result) override
    {
        outcome.textError = result.error;
        checkText(result, QStringLiteral("ASCII art"));
    }

private:
    void checkText(const TextResult &result, const QString &name)
    {
        if (result.error != ConversionError::None && !result.text.isEmpty())
            outcome.broken << QStringLiteral("the %1 is empty when it has an error").arg(name);
    }

    Outcome &outcome;
};

const QString characterSets[] = {
    QStringLiteral("01"),
    QStringLiteral("RUNE"),
    QStringLiteral("#"),
    // Characters outside the Basic Multilingual Plane take two UTF-16 units each.
    QStringLiteral("\u00e9\u2592\U0001D11E\U0001F600"),
};

} // namespace

Outcome run(const QByteArray &bytes)
{
    Outcome outcome;
    QImage picture = PictureFile::fromData(bytes, &outcome.problem);
    outcome.read = !picture.isNull();
    if (!outcome.read) {
        if (outcome.problem.isEmpty())
            outcome.broken << QStringLiteral("a picture that does not read has a reason");
        return outcome;
    }
    outcome.size = picture.size();
    picture = std::move(picture).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return outcome;

    // The settings come from a checksum of all the bytes, so that the inputs stay plain
    // picture files and any change to them may try other settings.
    const quint16 mix = qChecksum(bytes);
    ConverterSettings settings = Choices::startSettings();
    settings.width = 1 + (mix & 63);
    settings.random = mix & 256;
    settings.characters = characterSets[(mix >> 9) % std::size(characterSets)];
    settings.fontsize = Choices::fontSizes[(mix >> 11) % std::size(Choices::fontSizes)].points;
    settings.background = QColor(Choices::backgrounds[(mix >> 14) % 4].rgb);
    outcome.width = settings.width;
    Choices::applyEffects(picture, mix & 64, mix & 128);

    constexpr quint32 seed = 41237;
    Conversion conversion(&picture, settings, seed);
    CheckingSink sink(outcome);
    Conversion::Wanted everything;
    everything.svg = true;
    everything.ansi = true;
    conversion.run(everything, sink);
    // The picture and the ASCII art share their grid.
    if ((outcome.pictureError == ConversionError::EmptyGrid) !=
        (outcome.textError == ConversionError::EmptyGrid))
        outcome.broken << QStringLiteral("the picture and the ASCII art agree on an empty grid");
    return outcome;
}

} // namespace FuzzOne
