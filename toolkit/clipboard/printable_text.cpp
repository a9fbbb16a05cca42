/*
 * Copies the text in one pass, turning each line break into one '\n' and leaving out control
 * characters other than tabs.
 */
#include "toolkit/clipboard/printable_text.h"

QString printableText(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text[i];
        if (character == u'\r' || character == QChar::LineSeparator ||
            character == QChar::ParagraphSeparator) {
            kept += u'\n';
            // The condition counts as 1 for "\r\n" and so skips its '\n': "a\r\nb" becomes "a\nb".
            i += character == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        } else if (character == u'\n' || character == u'\t' ||
                   character.category() != QChar::Other_Control) {
            kept += character;
        }
    }
    return kept;
}

