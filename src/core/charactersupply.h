#pragma once

#include <QChar>
#include <QRandomGenerator>
#include <QString>

// The characters that the runeprint picture and the HTML page draw with, one per cell, from
// one sequence that runs on from row to row and from the picture into the page.
//
// With two or more characters, sequence mode takes them in order, starting over at the end;
// random mode picks index generate() % n from a QRandomGenerator seeded with the given value,
// so one seed always gives the same picks. An empty set gives "#" in every cell; a single
// character fills every cell in either mode and moves neither the sequence nor the generator.
// Characters are UTF-16 code units: one outside the Basic Multilingual Plane is two units and
// fills two cells.
class CharacterSupply
{
public:
    CharacterSupply(const QString &characters, bool random, quint32 seed);

    QChar next();

    // Fills `out` with the next `count` characters, the same as `count` calls of next().
    void take(QChar *out, qsizetype count);

    // Moves on as if `cells` characters had been taken with next(), drawing nothing: the page
    // can continue where a picture that was never painted would have stopped.
    void skip(qint64 cells);

    // How many characters sequence mode has taken so far.
    qint64 position() const { return index; }

    // Whole seconds since local midnight: the seed of a converter, so that converters built
    // within the same second pick the same random characters.
    static quint32 clockSeed();

private:
    QString characters;
    bool random;
    qint64 index = 0;
    QRandomGenerator generator;
};
