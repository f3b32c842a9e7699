// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QString>

// The characters that the runeprint picture and the HTML page draw with, one per cell, from
// one sequence that runs on from row to row and from the picture into the page.
//
// With two or more characters, sequence mode takes them in order, starting over at the end;
// random mode picks index generate() % n from a QRandomGenerator seeded with the given value,
// so one seed always gives the same picks. An empty set gives "#" in every cell; a single
// character fills every cell in either mode and moves neither the sequence nor the generator.
// Characters are taken whole (CellCharacters): an emoji is one character in one cell.
class CharacterSupply
{
public:
    CharacterSupply(const QString &characters, bool random, quint32 seed);

    char32_t next();

    // Fills `out` with the next `count` characters, the same as `count` calls of next().
    void take(char32_t *out, qsizetype count);

    // Moves on as if `cells` characters had been taken with next(), drawing nothing: the page
    // can continue where a picture that was never painted would have stopped.
    void skip(qint64 cells);

    // The characters it draws from, each once at least; "#" for an empty set.
    QList<char32_t> alphabet() const;

    // How many characters sequence mode has taken so far.
    qint64 position() const { return index; }

    // Whole seconds since local midnight: the seed of a converter, so that converters built
    // within the same second pick the same random characters.
    static quint32 clockSeed();

private:
    QList<char32_t> characters;
    bool random;
    qint64 index = 0;
    QRandomGenerator generator;
};
