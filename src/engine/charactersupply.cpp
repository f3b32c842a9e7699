/*
 * Hands out the characters that fill a picture's cells, one per call to next(). It either cycles
 * through the string in order or draws at random from a seeded generator. skip() moves either way
 * just as that many calls to next() would.
 */
#include "charactersupply.h"

#include <QTime>

CharacterSupply::CharacterSupply(const QString &characters, bool random, quint32 seed)
    : characters(characters), random(random), generator(seed)
{
}

QChar CharacterSupply::next()
{
    const qsizetype n = characters.size();
    // An empty string gives '#'. A single character never touches the index or the generator.
    if (n == 0)
        return QLatin1Char('#');
    if (n == 1)
        return characters.at(0);
    if (random)
        return characters.at(qsizetype(generator.generate() % quint32(n)));
    return characters.at(qsizetype(index++ % n));
}

void CharacterSupply::skip(qint64 cells)
{
    if (cells <= 0 || characters.size() < 2)
        return;
    if (random)
        generator.discard(quint64(cells));
    else
        index += cells;
}

quint32 CharacterSupply::clockSeed()
{
    return quint32(QTime(0, 0, 0).secsTo(QTime::currentTime()));
}
