#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "report/PreparedPage.h"

namespace report {

// A report laid out into pages. It can be kept in a prepared-report file (.rmp, our own
// format: a header "MZRMP", a format version and the compressed pages) and loaded again
// to print exactly the same pages.
class PreparedReport {
public:
    static constexpr quint16 kFileVersion = 1;

    PreparedReport() = default;

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    bool isEmpty() const { return m_pages.isEmpty(); }
    const PreparedPage& page(int index) const { return m_pages.at(index); }
    const QList<PreparedPage>& pages() const { return m_pages; }
    void appendPage(const PreparedPage& page) { m_pages.append(page); }
    PreparedPage& lastPage() { return m_pages.last(); }

    QByteArray toBytes() const;
    static PreparedReport fromBytes(const QByteArray& bytes);  // throws Error
    void save(const QString& path) const;                      // throws Error
    static PreparedReport load(const QString& path);           // throws Error

    bool operator==(const PreparedReport&) const = default;

private:
    QString m_title;
    QList<PreparedPage> m_pages;
};

}  // namespace report
