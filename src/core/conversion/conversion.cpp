// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion.h"

#include "asciirenderer.h"
#include "displaywidth.h"
#include "gridrules.h"
#include "pagewriter.h"
#include "svgwriter.h"

#include <algorithm>
#include <iterator>
#include <new>

namespace {

// The texts are QStrings, which throw when their memory cannot be had.
template <typename Make> TextResult madeWithin(const Make &make)
{
    // make returns the whole TextResult, so a bad_alloc thrown anywhere in it drops any partial
    // text and reports TooManyCharacters.
    try {
        return make();
    } catch (const std::bad_alloc &) {
        return {QString(), ConversionError::TooManyCharacters};
    }
}

} // namespace

// terminalSupply starts from the same seed as supply but moves on its own, so the ANSI characters
// do not depend on how far the picture and the page have drawn.
Conversion::Conversion(const QImage *source, const ConverterSettings &settings, quint32 seed)
    : source(source), settings(settings), seed(seed),
      supply(settings.characters, settings.random, seed),
      terminalSupply(settings.characters, settings.random, seed)
{
}

void Conversion::setTerminalStyle(const AnsiWriter::Style &style)
{
    terminalStyle = style;
}

int Conversion::terminalCellColumns() const
{
    // A fresh sequence-mode supply is used only for its alphabet, so the answer depends on neither
    // the random setting nor either supply's position.
    return DisplayWidth::widest(CharacterSupply(settings.characters, false, 0).alphabet());
}

void Conversion::claimSize(const QSize &size)
{
    claimed = size;
}

QSize Conversion::sourceSize() const
{
    // A loaded, non-null picture wins over a size given to claimSize.
    if (source && !source->isNull())
        return source->size();
    return claimed;
}

qint64 Conversion::rowsAt(Result result, int width)
{
    const QSize size = sourceSize();
    if (size.isEmpty())
        return 0;
    switch (result) {
    case Result::Page:
        return GridRules::pageRows(size.width(), size.height(), width);
    case Result::Ansi:
        return TerminalGrid::rows(size.width(), size.height(), width, terminalCellColumns(),
                                  terminalStyle.cellRatio);
    case Result::Picture:
    case Result::Svg:
    case Result::Text:
        break;
    }
    // Picture, SVG and ASCII text share the picture's grid, whose row count depends on the
    // measured cell's width and height.
    return GridRules::pictureRows(size.width(), size.height(), width, cell().width(),
                                  cell().height());
}

ConversionError Conversion::sizeError(Result result)
{
    if (sourceSize().isEmpty())
        return ConversionError::NoImage;
    const qint64 rows = rowsAt(result, settings.width);
    switch (result) {
    case Result::Picture:
    case Result::Svg:
        if (rows <= 0)
            return ConversionError::EmptyGrid;
        // Picture and SVG are limited by the painted pixel size, columns times cell width by rows
        // times cell height; the other results by their character grid.
        return GridRules::withinPictureLimit(
                   GridRules::pictureWidth(settings.width, cell().width()),
                   GridRules::pictureHeight(rows, cell().height()))
                   ? ConversionError::None
                   : ConversionError::TooLarge;
    case Result::Page:
    case Result::Ansi:
    case Result::Text:
        break;
    }
    return GridRules::textGridError(settings.width, rows);
}

bool Conversion::doomed(Results wanted)
{
    // Without a size there is nothing to tell from it.
    if (sourceSize().isEmpty())
        return false;
    // True only when every wanted result fails for its size; with nothing wanted, all_of holds and
    // the run counts as doomed.
    return std::all_of(std::begin(resultsInOrder), std::end(resultsInOrder), [&](Result result) {
        return !wanted.testFlag(result) || sizeError(result) != ConversionError::None;
    });
}

int Conversion::widthFitting(const WidthFit &fit, Results wanted)
{
    std::optional<int> width;
    for (const Result result : resultsInOrder) {
        if (!(fit.results & wanted).testFlag(result))
            continue;
        // Each terminal cell takes terminalCellColumns() columns, so a column limit of 200 with
        // two-column characters allows 100 characters; never fewer than 1.
        const int limit =
            result == Result::Ansi
                ? std::min(fit.widthLimit, std::max(1, fit.columnLimit / terminalCellColumns()))
                : fit.widthLimit;
        const int fitting = GridRules::widestWithin(
            limit, fit.rowLimit, [&](int columns) { return rowsAt(result, columns); });
        // The narrowest width that fits every result both asked for and wanted wins; with none of
        // them the current width stays.
        width = std::min(width.value_or(fitting), fitting);
    }
    return width.value_or(settings.width);
}

void Conversion::setWidth(int width)
{
    settings.width = width;
}

void Conversion::setPictureRenderer(const PictureRenderer &pictureRenderer)
{
    renderer = pictureRenderer;
}

const CellMetrics &Conversion::cell()
{
    if (!measured)
        measured = CellMetrics::measure(settings.fontsize, CellMetrics::screenDpi());
    return *measured;
}

void Conversion::setCell(const CellMetrics &measuredCell)
{
    measured = measuredCell;
}

const PicturePlan &Conversion::picturePlan()
{
    // Planned on first use and kept for the picture, the SVG and the cell count; needs a non-null
    // source.
    if (!plan)
        plan = PictureRenderer::plan(*source, settings, cell());
    return *plan;
}

const PageGrid &Conversion::pageGrid()
{
    if (!page)
        page = PageWriter::grid(source, settings);
    return *page;
}

PictureResult Conversion::makePicture(const Progress &progress)
{
    // Set before the source check, so makeSvg finds pictureStart after any makePicture.
    pictureStart = supply;
    if (!source)
        return {QImage(), ConversionError::NoImage, 0};
    PictureResult result = renderer.render(picturePlan(), supply, progress);
    if (result.error == ConversionError::None && picturePlan().cellCount() == 0)
        result.error = ConversionError::EmptyGrid;
    return result;
}

// Counts the cells the picture would take, scaling nothing; a picture that cannot be made
// takes no characters.
void Conversion::skipPicture()
{
    pictureStart = supply;
    supply.skip(pictureCells());
}

qint64 Conversion::pictureCells()
{
    if (!source)
        return 0;
    // Reuses a plan already made rather than measuring again.
    const PicturePlan counted = plan ? *plan : PictureRenderer::measure(*source, settings, cell());
    return counted.error == ConversionError::None ? counted.cellCount() : 0;
}

TextResult Conversion::makeSvg(const Progress &progress)
{
    if (!source)
        return {QString(), ConversionError::NoImage};
    const PicturePlan &picture = picturePlan();
    if (picture.error != ConversionError::None)
        return {QString(), picture.error};
    if (picture.cellCount() == 0)
        return {QString(), ConversionError::EmptyGrid};
    // Dereferenced unchecked: makePicture or skipPicture must come first, which run() arranges
    // whenever SVG is wanted.
    CharacterSupply characters = *pictureStart;
    return madeWithin([&]() -> TextResult {
        return {SvgWriter::write(picture, characters, progress), ConversionError::None};
    });
}

TextResult Conversion::makePage(const Progress &progress)
{
    const PageGrid &grid = pageGrid();
    TextResult result = madeWithin([&]() -> TextResult {
        return {PageWriter::write(grid, settings, supply, progress), grid.error};
    });
    // Only a page with no text is replaced by the error page.
    if (result.error == ConversionError::TooManyCharacters && result.text.isEmpty())
        result.text = PageWriter::errorPage(settings, result.error);
    return result;
}

TextResult Conversion::makeAnsi(const Progress &progress)
{
    // Draws from a copy and keeps where it ended in terminalAfter, so repeated calls give the same
    // characters and characters() can hand on the end position.
    CharacterSupply characters = terminalSupply;
    TextResult made = madeWithin([&]() -> TextResult {
        // The grid is rebuilt on each call, sized by the widest character's display width and the
        // style's cell ratio.
        const PageGrid grid =
            AnsiWriter::grid(source, settings.width, DisplayWidth::widest(characters.alphabet()),
                             terminalStyle.cellRatio);
        return {
            AnsiWriter::write(grid, settings.background, characters, terminalStyle.depth, progress),
            grid.error};
    });
    terminalAfter = characters;
    return made;
}

TextResult Conversion::makeAscii(const Progress &progress)
{
    if (!source)
        return {QString(), ConversionError::NoImage};
    return madeWithin([&] {
        TextResult result;
        result.text =
            AsciiRenderer::render(*source, settings.width, cell(), progress, &result.error);
        return result;
    });
}

TextResult Conversion::makeText(Result result, const Progress &progress)
{
    switch (result) {
    case Result::Svg:
        return makeSvg(progress);
    case Result::Page:
        return makePage(progress);
    case Result::Ansi:
        return makeAnsi(progress);
    case Result::Text:
        return makeAscii(progress);
    case Result::Picture:
        break;
    }
    // Picture is not a text result, so asking for it here gives an empty TextResult.
    return {};
}

void Conversion::run(Results wanted, ResultSink &sink)
{
    // Only the claimed size: each result gets the fault that dooms it, the page its error page.
    if ((!source || source->isNull()) && doomed(wanted)) {
        // Results go out in resultsInOrder; a stop before any of them ends the run there.
        for (const Result result : resultsInOrder) {
            if (!wanted.testFlag(result))
                continue;
            if (sink.progress(result).stopNow())
                return;
            const ConversionError error = sizeError(result);
            if (result == Result::Picture)
                sink.takePicture({QImage(), error, 0});
            else
                sink.takeText(
                    result,
                    {result == Result::Page ? PageWriter::errorPage(settings, error) : QString(),
                     error});
        }
        return;
    }
    // The SVG and the page start from the picture's characters, which are counted once.
    if (!wanted.testFlag(Result::Picture) && !pictureStart &&
        (wanted & (Result::Svg | Result::Page)))
        skipPicture();
    // Each result is made only after its progress reports no stop, so a stop leaves every later
    // result undelivered.
    for (const Result result : resultsInOrder) {
        if (!wanted.testFlag(result))
            continue;
        const Progress progress = sink.progress(result);
        if (progress.stopNow())
            return;
        if (result == Result::Picture)
            sink.takePicture(makePicture(progress));
        else
            sink.takeText(result, makeText(result, progress));
    }
}

Conversion::Characters Conversion::characters() const
{
    // After makeAnsi the position where it stopped is handed on; otherwise the terminal supply as
    // it stands.
    return {supply, terminalAfter.value_or(terminalSupply)};
}

void Conversion::continueCharacters(const Characters &from)
{
    // Both sequences are taken over and the saved starts are forgotten, so the next SVG needs a
    // new makePicture or skipPicture.
    supply = from.picture;
    terminalSupply = from.terminal;
    terminalAfter.reset();
    pictureStart.reset();
}

void Conversion::skipRun(Results wanted)
{
    // Picture, SVG and page all move past the picture's cells once; a page then moves one
    // character per word cell, width times height.
    if (wanted & (Result::Picture | Result::Svg | Result::Page))
        supply.skip(pictureCells());
    if (wanted.testFlag(Result::Page)) {
        const PageGrid &grid = pageGrid();
        if (grid.error == ConversionError::None)
            supply.skip(qint64(grid.words.width()) * grid.words.height());
    }
    if (wanted.testFlag(Result::Ansi) && source && !source->isNull()) {
        const qint64 rows = TerminalGrid::rows(source->width(), source->height(), settings.width,
                                               terminalCellColumns(), terminalStyle.cellRatio);
        // The terminal supply moves width times rows characters, and only for a non-empty grid
        // within the grid limit.
        if (settings.width > 0 && rows > 0 && GridRules::withinGridLimit(settings.width, rows))
            terminalSupply.skip(settings.width * rows);
    }
}
