// SPDX-License-Identifier: GPL-3.0-or-later
#include "charactersupply.h"

#include "cellcharacters.h"

#include <QTime>

#include <algorithm>

CharacterSupply::CharacterSupply(const QString &characters, bool random, quint32 seed)
    : characters(CellCharacters::split(characters)), random(random), generator(seed)
{
}

char32_t CharacterSupply::next()
{
    const qsizetype n = characters.size();
    if (n == 0)
        return U'#';
    if (n == 1)
        return characters.at(0);
    // Each random pick calls generate() exactly once, which keeps skip() in step with it.
    if (random)
        return characters.at(qsizetype(generator.generate() % quint32(n)));
    // index counts every draw and is reduced modulo n only when used, so position() gives the
    // total taken.
    return characters.at(qsizetype(index++ % n));
}

void CharacterSupply::take(char32_t *out, qsizetype count)
{
    const qsizetype n = characters.size();
    if (count <= 0)
        return;
    if (n < 2) {
        // With fewer than two characters nothing advances, as in next().
        std::fill(out, out + count, n == 0 ? U'#' : characters.at(0));
        return;
    }
    const char32_t *set = characters.constData();
    if (random) {
        for (qsizetype i = 0; i < count; ++i)
            out[i] = set[generator.generate() % quint32(n)];
        return;
    }
    // Copies in runs up to the end of the set, then from its start: with n = 3, index 2 and count
    // 5, the runs are 1, 3 and 1 characters.
    qsizetype from = qsizetype(index % n);
    index += count;
    while (count > 0) {
        const qsizetype piece = qMin(count, n - from);
        out = std::copy(set + from, set + from + piece, out);
        count -= piece;
        from = 0;
    }
}

void CharacterSupply::skip(qint64 cells)
{
    if (cells <= 0 || characters.size() < 2)
        return;
    // discard moves the generator as far as `cells` calls of generate() would, one per cell as
    // next() draws.
    if (random)
        generator.discard(quint64(cells));
    else
        index += cells;
}

QList<char32_t> CharacterSupply::alphabet() const
{
    return characters.isEmpty() ? QList<char32_t>{U'#'} : characters;
}

quint32 CharacterSupply::clockSeed()
{
    // From 0 at midnight up to 86399: 01:00:05 gives 3605.
    return quint32(QTime(0, 0, 0).secsTo(QTime::currentTime()));
}
