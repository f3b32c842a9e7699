// SPDX-License-Identifier: GPL-3.0-or-later
#include "optionparser.h"

#include "choices.h"
#include "gridrules.h"
#include "optionvalues.h"
#include "outputplan.h"
#include "terminalgrid.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// Builds the one-line message every refused value gets. For example, ("width", "abc", "use a whole
// number from …") gives "--width 'abc': use a whole number from …". The option is named without
// dashes, and the two dashes are added here.
QString badValue(const QString &option, const QString &value, const QString &expected)
{
    return QStringLiteral("--%1 '%2': %3").arg(option, value, expected);
}

} // namespace

// Each option gets its names, help text and value name. The help texts that quote defaults or
// ranges read them from Choices and OptionValues, so the help shows the same limits the parser
// checks. Options given a single string have a long name only and no one-letter form.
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
           QStringLiteral("Writes the terminal text: the runeprint as characters in colour for "
                          "a terminal (the default: to standard output)."),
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
            QStringLiteral("The width of the result in characters, %1 (default: %2; terminal "
                           "text shown on a terminal fits it).")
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
            QStringLiteral("Shows no progress bar.")),
      jobs({QStringLiteral("j"), QStringLiteral("jobs")},
           QStringLiteral("Converts at most n pictures at once (default: one per processor "
                          "core); large pictures fewer, as memory allows, each on all cores."),
           QStringLiteral("n")),
      colors(QStringLiteral("colors"),
             QStringLiteral("The colours of the terminal text: full (24-bit), 256 (the xterm "
                            "palette), 16 (the standard colours) or none (the characters alone). "
                            "Default on standard output: none with NO_COLOR set or TERM=dumb, "
                            "full with COLORTERM=truecolor or 24bit, 16 on the Linux console, "
                            "else 256; in a file: full."),
             QStringLiteral("depth")),
      cellRatio(QStringLiteral("cell-ratio"),
                QStringLiteral("The width to height of a terminal cell, as W/H or a number, "
                               "that the terminal text's rows follow (default: the terminal's "
                               "own when it reports its size in pixels, else 1/2)."),
                QStringLiteral("W/H")),
      height(QStringLiteral("height"),
             QStringLiteral("The most rows of every result: the width becomes the largest (not "
                            "above --width nor %1) that gives at most this many.")
                 .arg(Choices::maximumWidth),
             QStringLiteral("rows")),
      size(QStringLiteral("size"),
           QStringLiteral("Fits every result into COLS columns and ROWS rows, as --width COLS "
                          "--height ROWS does; the terminal text counts the columns its "
                          "characters take."),
           QStringLiteral("COLSxROWS")),
      frame(QStringLiteral("frame"),
            QStringLiteral("The frame of an animated GIF or WebP that the JPEG, BMP, SVG, HTML "
                           "and ASCII art show, counted from 1 (default: 1). Terminal text and "
                           "PNG play every frame."),
            QStringLiteral("n")),
      loops(QStringLiteral("loops"),
            QStringLiteral("How many times an animation plays on the terminal and in an "
                           "animated PNG; 0 plays it until interrupted (default: as its file "
                           "says)."),
            QStringLiteral("n"))
{
    // Qt prints this at the top of the generated help, above the option list.
    parser.setApplicationDescription(
        QStringLiteral("Turns pictures into runeprints, as RUNEPRINT Converter's \"Convert!\" "
                       "does, without a window."));
    // Every argument that is not an option is taken as a picture. readOutputs decides how many are
    // allowed.
    parser.addPositionalArgument(QStringLiteral("pictures"),
                                 QStringLiteral("The pictures to convert."),
                                 QStringLiteral("picture..."));
    // Help and version are ordinary options here, not Qt's built-in ones, so parseOnly tests them
    // itself. The options are added in this order.
    const QList<QCommandLineOption> options{
        png,    jpg,       bmp,        image,      svg,          html,     ansi,      ascii,
        outDir, formats,   characters, sequence,   random,       fontSize, width,     background,
        invert, grayscale, seed,       quiet,      jobs,         colors,   cellRatio, height,
        size,   frame,     loops,      helpOption, versionOption};
    parser.addOptions(options);
    // Only names longer than one character are collected. closest later compares a mistyped name
    // against these long names.
    for (const QCommandLineOption &option : options) {
        for (const QString &name : option.names()) {
            if (name.size() > 1)
                longNames << name;
        }
    }
}

// Qt's generated usage and option list come first, then the hand-written sections on results,
// animations, exit codes and examples.
QString OptionParser::helpText() const
{
    // A raw string keeps the indentation and quotes as written. Its leading newline leaves a blank
    // line after Qt's part.
    return parser.helpText() + QStringLiteral(R"(
Results:
  With one picture, name each result: --png, --jpg, --bmp or --image for the
  runeprint picture, --svg for it as SVG, --html for the page, --ansi for the
  terminal text, --ascii for the ASCII art; "-" sends one of them to standard
  output. With no result named, the terminal text goes to standard output; on
  a terminal it fits the terminal (columns, rows less one) unless --width,
  --height or --size says otherwise. A picture named "-" is read from
  standard input. With any number of pictures, --out-dir names
  the results after the pictures; --formats picks which. Only the results
  asked for are made. A file is replaced only once its new contents are
  complete.

Animations:
  An animated GIF or WebP plays on the terminal, each frame drawn over the
  last for as long as its file says, as many times as it says (--loops to
  change it; Ctrl+C ends it). Terminal text in a file or a pipe holds every
  frame once, each after the escape that moves the cursor home (ESC[H). A
  PNG is an animated PNG of every frame, with the frames' delays and the
  loops. The characters run on from frame to frame, from one --seed. JPEG,
  BMP, SVG, HTML and ASCII art show the first frame, or the one --frame
  picks.

Exit codes:
  0    every result was written
  1    a picture could not be read or converted, or a result not written; the
       other pictures were still converted
  2    the command line was wrong; nothing was converted
  130  interrupted; the result being written was left out
  141  the reader of the output went away (| head); ended without a message

Examples:
  runeprint-cli photo.jpg
  runeprint-cli --colors 256 --height 40 - < photo.jpg
  runeprint-cli --png out.png --html out.html photo.jpg
  runeprint-cli --svg poster.svg -f Enormous -w 200 photo.jpg
  runeprint-cli -w 80 --sequence -c "RUNE" --ascii - photo.jpg
  runeprint-cli -o prints -t png,txt holiday/*.jpg
  runeprint-cli --loops 0 cat.gif
  runeprint-cli --png cat.png --jpg poster.jpg --frame 12 cat.gif
)");
}

// Qt's own words for a command line it cannot read, in the program's style.
QString OptionParser::parseProblem() const
{
    // Only the first unknown option is reported, even when several were given.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString name = unknown.constFirst();
        // A one-letter name is shown with one dash and a longer one with two, so "--colour" is
        // reported as "--colour".
        const QString problem =
            QStringLiteral("unknown option %1%2")
                .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name);
        // A suggestion is added only when closest finds a near or unique match among the long
        // names.
        const QString guess = OptionValues::closest(name, longNames);
        return guess.isEmpty() ? problem
                               : problem + QStringLiteral("; did you mean --%1?").arg(guess);
    }
    // These patterns match Qt's English error texts for a value that is missing or not expected.
    // The capture is the option exactly as Qt quoted it. The patterns are static, so they are
    // compiled once.
    static const QRegularExpression missing(QStringLiteral("^Missing value after '(.*)'\\.$"));
    static const QRegularExpression unexpected(
        QStringLiteral("^Unexpected value after '(.*)'\\.$"));
    const QString error = parser.errorText();
    if (const QRegularExpressionMatch match = missing.match(error); match.hasMatch())
        return QStringLiteral("%1 needs a value").arg(match.captured(1));
    if (const QRegularExpressionMatch match = unexpected.match(error); match.hasMatch())
        return QStringLiteral("%1 takes no value").arg(match.captured(1));
    // Any other Qt error text is passed on unchanged.
    return error;
}

// The terminal is stored first because readTerminalText, which is const, reads it from the member
// rather than from a parameter.
OptionParser::Outcome OptionParser::parse(const QStringList &arguments,
                                          const OutputTerminal &outputTerminal)
{
    terminal = outputTerminal;
    Outcome outcome = parseOnly(arguments);
    // Only failures get the pointer to the help. Help and version outcomes carry no error text.
    if (outcome.action == Outcome::Fail)
        outcome.error += QStringLiteral(" (see --help)");
    return outcome;
}

// The order matters. A syntax error from Qt wins over --help, but --help and --version win over
// any bad value, because readSettings is never reached for them.
OptionParser::Outcome OptionParser::parseOnly(const QStringList &arguments)
{
    // A fresh Outcome has the Fail action, so each early return below is a failure unless it sets
    // another action.
    Outcome outcome;
    if (!parser.parse(arguments)) {
        outcome.error = parseProblem();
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
    // The settings are read before the outputs, and the first problem found stops everything after
    // it.
    outcome.error = readSettings(outcome.options);
    if (outcome.error.isEmpty())
        outcome.error = readOutputs(outcome.options);
    // Run is set only when both readers returned an empty problem.
    if (outcome.error.isEmpty())
        outcome.action = Outcome::Run;
    return outcome;
}

// The last of a repeated option counts, as the window's last change of a control does.
QString OptionParser::readSettings(CliOptions &options) const
{
    // These steps stop at the first bad value, so later options are left unread in the returned
    // options.
    ConverterSettings &settings = options.settings;
    // The text is stored before it is checked. On a problem the outcome fails anyway, so the
    // stored value is never used.
    if (parser.isSet(characters)) {
        settings.characters = parser.value(characters);
        const QString problem = OptionValues::charactersProblem(settings.characters);
        if (!problem.isEmpty())
            return problem;
    }
    // Both flags together are refused, even though --random only restates the default.
    if (parser.isSet(sequence) && parser.isSet(random))
        return QStringLiteral("--sequence and --random exclude each other");
    // Random is on unless --sequence is given.
    settings.random = !parser.isSet(sequence);
    if (parser.isSet(fontSize)) {
        // OptionValues::fontSize accepts either the point size or its name, and returns points in
        // both cases.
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
    // The optional seed is assigned directly, so a failed read leaves it empty, and that emptiness
    // is what is tested.
    if (parser.isSet(seed)) {
        options.seed = OptionValues::seed(parser.value(seed));
        if (!options.seed)
            return badValue(QStringLiteral("seed"), parser.value(seed),
                            QStringLiteral("use a whole number from 0 to 4294967295"));
    }
    // The effects are set from the flags in the order invert, then grayscale.
    options.effects = {parser.isSet(invert), parser.isSet(grayscale)};
    options.quiet = parser.isSet(quiet);
    // --jobs limits how many pictures run at once. It is stored as picturesAtOnce, because
    // options.jobs is the list of conversions that readOutputs builds.
    if (parser.isSet(jobs)) {
        const std::optional<int> count = OptionValues::picturesAtOnce(parser.value(jobs));
        if (!count)
            return badValue(QStringLiteral("jobs"), parser.value(jobs),
                            QStringLiteral("use a whole number from 1 to %1")
                                .arg(OptionValues::mostPicturesAtOnce));
        options.picturesAtOnce = *count;
    }
    // The frame number is only range-checked here. readOutputs then refuses it when no result
    // would show a single frame.
    if (parser.isSet(frame)) {
        const std::optional<int> number = OptionValues::frame(parser.value(frame));
        if (!number)
            return badValue(QStringLiteral("frame"), parser.value(frame),
                            QStringLiteral("use a whole number from 1 to %1, the first frame "
                                           "being 1")
                                .arg(OptionValues::mostFrames));
        options.frame = *number;
    }
    // As with the seed, the optional plays is assigned and then tested. 0 is a valid value,
    // meaning until interrupted.
    if (parser.isSet(loops)) {
        options.plays = OptionValues::plays(parser.value(loops));
        if (!options.plays)
            return badValue(QStringLiteral("loops"), parser.value(loops),
                            QStringLiteral("use a whole number from 0 (until interrupted) to %1")
                                .arg(OptionValues::mostPlays));
    }
    // An empty string tells parseOnly that all settings were accepted.
    return {};
}

QString OptionParser::readOutputs(CliOptions &options) const
{
    // The positional arguments are the pictures. "-" stands for standard input.
    const QStringList pictures = parser.positionalArguments();
    if (pictures.isEmpty())
        return QStringLiteral("no picture given");
    // Only whole arguments equal to "-" are counted. A file path that merely contains a dash is
    // not.
    if (pictures.count(QStringLiteral("-")) > 1)
        return QStringLiteral("\"-\" given twice: standard input can be read once");
    QList<OutputTarget> named;
    // The outputs named one by one are gathered first. Their file-name problems are reported
    // before any checks that involve --out-dir.
    const QString problem = namedOutputs(named);
    if (!problem.isEmpty())
        return problem;

    // --formats alone would have nothing to apply to, so it is refused.
    if (parser.isSet(formats) && !parser.isSet(outDir))
        return QStringLiteral("--formats goes with --out-dir");
    // In folder mode every picture gets the same result types, written under names derived from
    // the picture. Mixing this with named results is refused.
    if (parser.isSet(outDir)) {
        if (!named.isEmpty())
            return QStringLiteral("name the results one by one or give --out-dir, not both");
        // Without --formats the default list png,html,txt is used. A single unknown entry makes
        // the whole list fail.
        const std::optional<QList<OutputTarget>> types = OptionValues::resultTypes(
            parser.isSet(formats) ? parser.value(formats) : QStringLiteral("png,html,txt"));
        if (!types)
            return badValue(QStringLiteral("formats"), parser.value(formats),
                            QStringLiteral("list some of png, jpg, bmp, svg, html, ans and txt"));
        options.outputFolder = parser.value(outDir);
        // OutputPlan::intoFolder builds one conversion job per picture.
        options.jobs = OutputPlan::intoFolder(pictures, options.outputFolder, *types);
    } else {
        // Named results go to fixed paths, so only one picture can be converted without a folder.
        if (pictures.size() > 1)
            return QStringLiteral("%1 pictures given: use --out-dir to convert several")
                .arg(pictures.size());
        // With no result named, one terminal-text output to standard output ("-") is added.
        // readTerminalText then sees it in named and fits it to the terminal.
        if (named.isEmpty())
            named << OutputTarget{Result::Ansi, QByteArray(), QStringLiteral("-")};
        // The single picture is paired with all its named outputs in one job.
        options.jobs = {ConversionJob{pictures.constFirst(), named}};
    }
    // Only the first job's outputs are inspected. An output counts as still when it is neither
    // terminal text nor a PNG picture. For example, --png a.png --frame 2 has no still output and
    // is refused, while adding --jpg b.jpg makes it accepted.
    if (parser.isSet(frame)) {
        const bool still =
            std::any_of(options.jobs.constFirst().outputs.begin(),
                        options.jobs.constFirst().outputs.end(), [](const OutputTarget &output) {
                            return output.kind != Result::Ansi && output.pictureFormat != "png";
                        });
        if (!still)
            return QStringLiteral("--frame picks the frame of a JPEG, BMP, SVG, HTML or ASCII "
                                  "art; terminal text and PNG play every frame");
    }
    // The clash check on the finished jobs runs only once the terminal options have been read
    // without a problem.
    const QString terminalProblem = readTerminalText(options, named);
    return terminalProblem.isEmpty() ? OutputPlan::clash(options.jobs) : terminalProblem;
}

// The terminal text's colours and cell shape, and the limits the width is fitted to. Text
// shown on standard output follows the terminal and the environment; a file, the defaults.
QString OptionParser::readTerminalText(CliOptions &options, const QList<OutputTarget> &named) const
{
    // Only the named outputs are examined. In folder mode named is empty, so terminal text written
    // into a folder is never treated as shown.
    const bool ansiShown = std::any_of(named.begin(), named.end(), [](const OutputTarget &o) {
        return o.kind == Result::Ansi && o.toStandardOutput();
    });
    // A terminal reporting zero columns counts as no terminal, so nothing is played or fitted to
    // it.
    const bool onTerminal = ansiShown && terminal.columns > 0;
    options.playOnTerminal = onTerminal;
    AnsiWriter::Style &style = options.terminalStyle;
    // --colors overrides everything. Otherwise text on standard output takes the depth reported
    // for the terminal, and text going only to files takes full colour.
    if (parser.isSet(colors)) {
        const std::optional<ColourDepth> depth = TerminalColours::fromName(parser.value(colors));
        if (!depth)
            return badValue(QStringLiteral("colors"), parser.value(colors),
                            QStringLiteral("use full, 256, 16 or none"));
        style.depth = *depth;
    } else {
        style.depth = ansiShown ? terminal.colours : ColourDepth::Full;
    }
    // Without --cell-ratio and off a terminal, the style keeps the cell ratio it already had.
    if (parser.isSet(cellRatio)) {
        const std::optional<double> ratio = OptionValues::cellRatio(parser.value(cellRatio));
        if (!ratio)
            return badValue(QStringLiteral("cell-ratio"), parser.value(cellRatio),
                            QStringLiteral("use W/H or a number, from 1/10 to 10/1"));
        style.cellRatio = *ratio;
    } else if (onTerminal) {
        // TerminalGrid::cellRatio derives the cell shape from the terminal's size in cells and in
        // pixels.
        style.cellRatio = TerminalGrid::cellRatio(terminal.columns, terminal.rows,
                                                  terminal.widthPixels, terminal.heightPixels);
    }

    WidthFit &fit = options.fit;
    // Without --width the fitted width may grow up to the largest width allowed. The column limit
    // starts out unbounded.
    fit.widthLimit = parser.isSet(width) ? options.settings.width : Choices::maximumWidth;
    fit.columnLimit = std::numeric_limits<int>::max();
    // --size caps both the width and the columns. For example, --width 120 --size 80x24 gives
    // widthLimit 80, columnLimit 80 and rowLimit 24.
    if (parser.isSet(size)) {
        const std::optional<QSize> limits = OptionValues::size(parser.value(size));
        if (!limits)
            return badValue(QStringLiteral("size"), parser.value(size),
                            QStringLiteral("use COLSxROWS, columns from %1 and rows from 1 to %2")
                                .arg(OptionValues::widthRange())
                                .arg(GridRules::GridSideLimit));
        fit.widthLimit = std::min(fit.widthLimit, limits->width());
        fit.columnLimit = limits->width();
        fit.rowLimit = limits->height();
    }
    if (parser.isSet(height)) {
        const std::optional<int> rows = OptionValues::rows(parser.value(height));
        if (!rows)
            return badValue(
                QStringLiteral("height"), parser.value(height),
                QStringLiteral("use a whole number from 1 to %1").arg(GridRules::GridSideLimit));
        // A row limit above zero means --size already set one, and the smaller of the two is kept.
        // For example, --size 80x24 --height 30 keeps 24 rows.
        fit.rowLimit = fit.rowLimit > 0 ? std::min<qint64>(fit.rowLimit, *rows) : *rows;
    }
    // Any explicit row limit applies to all five result kinds.
    if (fit.rowLimit > 0) {
        fit.results = Result::Picture | Result::Svg | Result::Page | Result::Ansi | Result::Text;
    } else if (onTerminal && !parser.isSet(width)) {
        // Terminal text shown on a terminal fits it, a line left for the prompt that follows.
        fit.results = Result::Ansi;
        fit.columnLimit = terminal.columns;
        // A one-row terminal would leave zero rows, so at least one row is kept. A terminal 40
        // rows tall gives a row limit of 39.
        fit.rowLimit = std::max(1, terminal.rows - 1);
    }
    return {};
}

QString OptionParser::namedOutputs(QList<OutputTarget> &outputs) const
{
    // The table ties each output option to a result kind and a picture format. nullptr marks
    // --image, whose format comes from the file name. An empty string is used for results that are
    // not pictures.
    const struct
    {
        const QCommandLineOption &option;
        Result kind;
        const char *format;
    } kinds[] = {{png, Result::Picture, "png"}, {jpg, Result::Picture, "jpg"},
                 {bmp, Result::Picture, "bmp"}, {image, Result::Picture, nullptr},
                 {svg, Result::Svg, ""},        {html, Result::Page, ""},
                 {ansi, Result::Ansi, ""},      {ascii, Result::Text, ""}};
    // Outputs are grouped by option in table order, and within an option in the order given.
    // Repeating an option, as in --png a.png --png b.png, yields one output per value.
    for (const auto &entry : kinds) {
        for (const QString &path : parser.values(entry.option)) {
            // An empty value such as --png "" is refused. names().last() is the long name, which
            // every option here has.
            if (path.isEmpty())
                return QStringLiteral("--%1 needs a file name").arg(entry.option.names().last());
            // For --image the nullptr yields an empty array, which is replaced just below.
            QByteArray format(entry.format);
            if (!entry.format) {
                // The format is taken from the path's suffix. An unrecognised suffix yields an
                // empty format, which is refused.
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
