#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace report {

// Replaces the references of an object's text by their values. "[NAME]" takes the value
// of a column, a variable or a built-in name; "[NAME:format]" formats it (see
// ValueFormatter); "[[" prints "["; a "[" without its "]" prints as it is.
class TextExpander {
public:
    // The value of a name; an invalid QVariant when nothing answers it (prints empty).
    using Resolver = std::function<QVariant(const QString& name)>;

    static QString expand(const QString& text, const Resolver& resolve, const QString& defaultFormat = {});
    static QStringList references(const QString& text);

private:
    struct Reference {
        qsizetype begin = 0;
        qsizetype end = 0;  // one past "]"
        QString name;
        QString format;
        bool hasFormat = false;
    };
    // Walks the text: literal pieces and references in order.
    static void scan(const QString& text, const std::function<void(const QString&)>& literal,
                     const std::function<void(const Reference&)>& reference);
};

}  // namespace report
