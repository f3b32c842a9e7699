// SPDX-License-Identifier: GPL-3.0-or-later
#include "argumentbytes.h"

#include <QFile>

#include <iterator>

namespace ArgumentBytes {

QList<QByteArray> given(int argc, char *argv[])
{
    QList<QByteArray> arguments;
    // Index 0 is the program's name and is skipped.
    for (int index = 1; index < argc; ++index)
        arguments << QByteArray(argv[index]);
    return arguments;
}

QString undecodable(const QList<QByteArray> &arguments)
{
    for (const QByteArray &argument : arguments) {
        // When the round trip through the file-name encoding changes the bytes, decoding altered
        // them; the first such argument is the one reported.
        if (QFile::encodeName(QFile::decodeName(argument)) != argument)
            return QStringLiteral("the argument %1 is not valid UTF-8; the program takes names "
                                  "and texts in UTF-8 only")
                .arg(quoted(argument));
    }
    return {};
}

QString quoted(const QByteArray &bytes)
{
    // Entries 7 to 13 hold the C escapes for those control bytes; null entries leave a byte to the
    // octal escape.
    static const char *const named[] = {nullptr, nullptr, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, "\\a",   "\\b",   "\\t",
                                        "\\n",   "\\v",   "\\f",   "\\r"};
    QString shown = QStringLiteral("$'");
    for (const char byte : bytes) {
        const auto code = uchar(byte);
        // The quote and the backslash are escaped so that the text ends only at the closing quote.
        if (byte == '\'' || byte == '\\') {
            shown += QLatin1Char('\\');
            shown += QLatin1Char(byte);
        } else if (code < std::size(named) && named[code]) {
            shown += QLatin1String(named[code]);
        } else if (code < 0x20 || code >= 0x7f) {
            // Three zero-padded octal digits: byte 0x01 becomes \001.
            shown += QStringLiteral("\\%1").arg(code, 3, 8, QLatin1Char('0'));
        } else {
            shown += QLatin1Char(byte);
        }
    }
    return shown + QLatin1Char('\'');
}

} // namespace ArgumentBytes
