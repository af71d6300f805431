/*
 * Splits object text into literal runs and bracketed references in a single left-to-right pass.
 * expand and references both drive that scan, each with its own pair of callbacks.
 */
#include "report/TextExpander.h"

#include "report/ValueFormatter.h"

namespace report {

void TextExpander::scan(const QString& text, const std::function<void(const QString&)>& literal,
                        const std::function<void(const Reference&)>& reference) {
    QString pending;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            pending.append(c);
            ++i;
            continue;
        }
        // "[[" adds a single "[" and skips both characters. A lone "]" is ordinary text, so
        // "a[[b]" prints "a[b]".
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('[')) {
            pending.append(c);
            i += 2;
            continue;
        }
        const qsizetype close = text.indexOf(QLatin1Char(']'), i + 1);
        const QString inner = close < 0 ? QString() : text.mid(i + 1, close - i - 1);
        const qsizetype colon = inner.indexOf(QLatin1Char(':'));
        const QString name = (colon < 0 ? inner : inner.left(colon)).trimmed();
        // A "[" stays literal when no "]" follows, when the name before any colon is blank, or
        // when the name holds another "[". For "[a[B]" the first "[" prints and "[B]" is then read
        // as a reference.
        if (close < 0 || name.isEmpty() || name.contains(QLatin1Char('['))) {
            pending.append(c);
            ++i;
            continue;
        }
        // Pending literal text is flushed before each reference, so the callbacks receive the
        // pieces in text order.
        if (!pending.isEmpty()) {
            literal(pending);
            pending.clear();
        }
        Reference ref;
        ref.begin = i;
        ref.end = close + 1;
        ref.name = name;
        ref.hasFormat = colon >= 0;
        // The format is everything after the first colon, untrimmed and possibly empty. "[X:]"
        // therefore uses an empty format rather than the default one.
        ref.format = colon < 0 ? QString() : inner.mid(colon + 1);
        reference(ref);
        i = close + 1;
    }
    if (!pending.isEmpty()) literal(pending);
}

QString TextExpander::expand(const QString& text, const Resolver& resolve, const QString& defaultFormat) {
    // Text with no "[" cannot hold a reference, so it is returned unchanged without scanning.
    if (!text.contains(QLatin1Char('['))) return text;
    QString out;
    out.reserve(text.size());
    scan(
        text, [&](const QString& piece) { out += piece; },
        [&](const Reference& ref) {
            out += ValueFormatter::format(resolve(ref.name), ref.hasFormat ? ref.format : defaultFormat);
        });
    return out;
}

QStringList TextExpander::references(const QString& text) {
    QStringList names;
    scan(
        text, [](const QString&) {}, [&](const Reference& ref) { names.append(ref.name); });
    return names;
}

}  // namespace report
