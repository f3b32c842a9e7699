#include "optionparser.h"

#include "choices.h"
#include "optionvalues.h"
#include "outputplan.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString badValue(const QString &option, const QString &value, const QString &expected)
{
    return QStringLiteral("--%1 '%2': %3").arg(option, value, expected);
}

} // namespace

OptionParser::OptionParser()
    : helpOption({QStringLiteral("h"), QStringLiteral("help")},
                 QStringLiteral("Shows this help and exits.")),
      versionOption({QStringLiteral("v"), QStringLiteral("version")},
                    QStringLiteral("Shows the version and exits.")),
      png(QStringLiteral("png"), QStringLiteral("Writes the runeprint picture as PNG."),
          QStringLiteral("file")),
      jpg(QStringLiteral("jpg"), QStringLiteral("Writes the runeprint picture as JPEG."),
          QStringLiteral("file")),
      bmp(QStringLiteral("bmp"), QStringLiteral("Writes the runeprint picture as BMP."),
          QStringLiteral("file")),
      image(QStringLiteral("image"),
            QStringLiteral("Writes the runeprint picture in the format its name ends in: .png, "
                           ".jpg, .jpeg or .bmp."),
            QStringLiteral("file")),
      svg(QStringLiteral("svg"),
          QStringLiteral("Writes the runeprint picture as SVG: the characters as text, sharp at "
                         "any size."),
          QStringLiteral("file")),
      html(QStringLiteral("html"), QStringLiteral("Writes the HTML page."), QStringLiteral("file")),
      ansi(QStringLiteral("ansi"),
           QStringLiteral("Writes the page's characters in colour for a terminal with 24-bit "
                          "colour (the default: to standard output)."),
           QStringLiteral("file")),
      ascii(QStringLiteral("ascii"), QStringLiteral("Writes the ASCII art."),
            QStringLiteral("file")),
      outDir({QStringLiteral("o"), QStringLiteral("out-dir")},
             QStringLiteral("Writes the results of every picture into this folder as NAME.png, "
                            "NAME.html, NAME.txt ..., NAME being the picture's name without its "
                            "suffix. Made when missing."),
             QStringLiteral("folder")),
      formats({QStringLiteral("t"), QStringLiteral("formats")},
              QStringLiteral("The results --out-dir writes, a comma-separated list of png, jpg, "
                             "bmp, svg, html, ans and txt (default: png,html,txt)."),
              QStringLiteral("list")),
      characters({QStringLiteral("c"), QStringLiteral("characters")},
                 QStringLiteral("The characters to draw with (default: %1). Empty draws #.")
                     .arg(Choices::startSettings().characters),
                 QStringLiteral("text")),
      sequence({QStringLiteral("s"), QStringLiteral("sequence")},
               QStringLiteral("Uses the characters in sequence.")),
      random({QStringLiteral("r"), QStringLiteral("random")},
             QStringLiteral("Picks the characters at random (the default).")),
      fontSize({QStringLiteral("f"), QStringLiteral("font-size")},
               QStringLiteral("The font size: %1 (default: %2, %3).")
                   .arg(OptionValues::fontSizeChoices())
                   .arg(Choices::fontSizes[0].points)
                   .arg(QLatin1String(Choices::fontSizes[0].name)),
               QStringLiteral("size")),
      width({QStringLiteral("w"), QStringLiteral("width")},
            QStringLiteral("The width of the result in characters, %1 (default: %2, or the "
                           "terminal's width for terminal text shown on it).")
                .arg(OptionValues::widthRange())
                .arg(Choices::startSettings().width),
            QStringLiteral("n")),
      background(
          {QStringLiteral("b"), QStringLiteral("background")},
          QStringLiteral("The background: %1 as in the window, another colour name, or "
                         "#rrggbb (default: %2).")
              .arg(OptionValues::backgroundNames(), QLatin1String(Choices::backgrounds[0].name)),
          QStringLiteral("colour")),
      invert({QStringLiteral("i"), QStringLiteral("invert")},
             QStringLiteral("Inverts the picture first, as Effects > Invert does.")),
      grayscale({QStringLiteral("g"), QStringLiteral("grayscale")},
                QStringLiteral("Turns the picture gray first (after --invert), as Effects > "
                               "Grayscale does.")),
      seed(QStringLiteral("seed"),
           QStringLiteral("Seeds the random characters, 0 to 4294967295, so that a run can be "
                          "repeated (default: the seconds since midnight, as the window does)."),
           QStringLiteral("n")),
      quiet({QStringLiteral("q"), QStringLiteral("quiet")},
            QStringLiteral("Shows no progress bar."))
{
    parser.setApplicationDescription(
        QStringLiteral("Turns pictures into runeprints, as RUNEPRINT Converter's \"Convert!\" "
                       "does, without a window."));
    parser.addPositionalArgument(QStringLiteral("pictures"),
                                 QStringLiteral("The pictures to convert."),
                                 QStringLiteral("picture..."));
    parser.addOptions({png,    jpg,      bmp,        image,        svg,        html,
                       ansi,   ascii,    outDir,     formats,      characters, sequence,
                       random, fontSize, width,      background,   invert,     grayscale,
                       seed,   quiet,    helpOption, versionOption});
}

QString OptionParser::helpText() const
{
    return parser.helpText() + QStringLiteral(R"(
Results:
  With one picture, name each result: --png, --jpg, --bmp or --image for the
  runeprint picture, --svg for it as SVG, --html for the page, --ansi for the
  page's characters in colour for a terminal, --ascii for the ASCII art; "-"
  sends one of them to standard output. With no result named, the terminal
  text goes to standard output. With any number of pictures, --out-dir names
  the results after the pictures; --formats picks which. Only the results
  asked for are made. A file is replaced only once its new contents are
  complete.

Exit codes:
  0    every result was written
  1    a picture could not be read or converted, or a result not written; the
       other pictures were still converted
  2    the command line was wrong; nothing was converted
  130  interrupted; the result being written was left out

Examples:
  runeprint-cli photo.jpg
  runeprint-cli --png out.png --html out.html photo.jpg
  runeprint-cli --svg poster.svg -f Enormous -w 200 photo.jpg
  runeprint-cli -w 80 --sequence -c "RUNE" --ascii - photo.jpg
  runeprint-cli -o prints -t png,txt holiday/*.jpg
)");
}

OptionParser::Outcome OptionParser::parse(const QStringList &arguments, int outputColumns)
{
    terminalColumns = outputColumns;
    Outcome outcome;
    if (!parser.parse(arguments)) {
        outcome.error = parser.errorText();
        return outcome;
    }
    if (parser.isSet(helpOption)) {
        outcome.action = Outcome::ShowHelp;
        return outcome;
    }
    if (parser.isSet(versionOption)) {
        outcome.action = Outcome::ShowVersion;
        return outcome;
    }
    outcome.error = readSettings(outcome.options);
    if (outcome.error.isEmpty())
        outcome.error = readOutputs(outcome.options);
    if (outcome.error.isEmpty())
        outcome.action = Outcome::Run;
    return outcome;
}

// The last of a repeated option counts, as the window's last change of a control does.
QString OptionParser::readSettings(CliOptions &options) const
{
    ConverterSettings &settings = options.settings;
    if (parser.isSet(characters)) {
        settings.characters = parser.value(characters);
        const QString problem = OptionValues::charactersProblem(settings.characters);
        if (!problem.isEmpty())
            return problem;
    }
    if (parser.isSet(sequence) && parser.isSet(random))
        return QStringLiteral("--sequence and --random exclude each other");
    settings.random = !parser.isSet(sequence);
    if (parser.isSet(fontSize)) {
        const std::optional<int> points = OptionValues::fontSize(parser.value(fontSize));
        if (!points)
            return badValue(QStringLiteral("font-size"), parser.value(fontSize),
                            QStringLiteral("use ") + OptionValues::fontSizeChoices());
        settings.fontsize = *points;
    }
    if (parser.isSet(width)) {
        const std::optional<int> columns = OptionValues::width(parser.value(width));
        if (!columns)
            return badValue(QStringLiteral("width"), parser.value(width),
                            QStringLiteral("use a whole number from ") +
                                OptionValues::widthRange());
        settings.width = *columns;
    }
    if (parser.isSet(background)) {
        const std::optional<QColor> colour = OptionValues::background(parser.value(background));
        if (!colour)
            return badValue(QStringLiteral("background"), parser.value(background),
                            QStringLiteral("use %1, an opaque colour name or #rrggbb")
                                .arg(OptionValues::backgroundNames()));
        settings.background = *colour;
    }
    if (parser.isSet(seed)) {
        options.seed = OptionValues::seed(parser.value(seed));
        if (!options.seed)
            return badValue(QStringLiteral("seed"), parser.value(seed),
                            QStringLiteral("use a whole number from 0 to 4294967295"));
    }
    options.effects = {parser.isSet(invert), parser.isSet(grayscale)};
    options.quiet = parser.isSet(quiet);
    return {};
}

QString OptionParser::readOutputs(CliOptions &options) const
{
    const QStringList pictures = parser.positionalArguments();
    if (pictures.isEmpty())
        return QStringLiteral("no picture given (see --help)");
    QList<OutputTarget> named;
    const QString problem = namedOutputs(named);
    if (!problem.isEmpty())
        return problem;

    if (parser.isSet(formats) && !parser.isSet(outDir))
        return QStringLiteral("--formats goes with --out-dir");
    if (parser.isSet(outDir)) {
        if (!named.isEmpty())
            return QStringLiteral("name the results one by one or give --out-dir, not both");
        const std::optional<QList<OutputTarget>> types = OptionValues::resultTypes(
            parser.isSet(formats) ? parser.value(formats) : QStringLiteral("png,html,txt"));
        if (!types)
            return badValue(QStringLiteral("formats"), parser.value(formats),
                            QStringLiteral("list some of png, jpg, bmp, svg, html, ans and txt"));
        options.outputFolder = parser.value(outDir);
        options.jobs = OutputPlan::intoFolder(pictures, options.outputFolder, *types);
    } else {
        if (pictures.size() > 1)
            return QStringLiteral("%1 pictures given: use --out-dir to convert several")
                .arg(pictures.size());
        if (named.isEmpty())
            named << OutputTarget{Result::Ansi, QByteArray(), QStringLiteral("-")};
        options.jobs = {ConversionJob{pictures.constFirst(), named}};
        // Terminal text shown on a terminal fits it, unless a width is asked for.
        const bool ansiShown = std::any_of(named.begin(), named.end(), [](const OutputTarget &o) {
            return o.kind == Result::Ansi && o.toStandardOutput();
        });
        if (ansiShown && terminalColumns > 0 && !parser.isSet(width))
            options.settings.width =
                qBound(Choices::minimumWidth, terminalColumns, Choices::maximumWidth);
    }
    return OutputPlan::clash(options.jobs);
}

QString OptionParser::namedOutputs(QList<OutputTarget> &outputs) const
{
    const struct
    {
        const QCommandLineOption &option;
        Result kind;
        const char *format;
    } kinds[] = {{png, Result::Picture, "png"}, {jpg, Result::Picture, "jpg"},
                 {bmp, Result::Picture, "bmp"}, {image, Result::Picture, nullptr},
                 {svg, Result::Svg, ""},        {html, Result::Page, ""},
                 {ansi, Result::Ansi, ""},      {ascii, Result::Text, ""}};
    for (const auto &entry : kinds) {
        for (const QString &path : parser.values(entry.option)) {
            if (path.isEmpty())
                return QStringLiteral("--%1 needs a file name").arg(entry.option.names().last());
            QByteArray format(entry.format);
            if (!entry.format) {
                format = Choices::pictureFormatOf(path);
                if (format.isEmpty())
                    return badValue(QStringLiteral("image"), path,
                                    QStringLiteral("name a .png, .jpg, .jpeg or .bmp file, or "
                                                   "use --png, --jpg or --bmp"));
            }
            outputs << OutputTarget{entry.kind, format, path};
        }
    }
    return {};
}
