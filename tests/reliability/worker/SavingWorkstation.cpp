/*
 * Drives the prescription window the way a user would, by clicking its buttons and filling its
 * fields. The constructor points the shared connection at the database. openWindow creates the
 * window and publishes it in the global Form_CFLR. run then saves one prescription after another.
 * Each save clears m_log first and succeeds only when exactly one message, kSaved, follows the
 * save. The destructor clears the global, then destroys the window, then closes the connection.
 */
#include "worker/SavingWorkstation.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QToolButton>
#include <iostream>

#include "db/Connection.h"
#include "db/DataSet.h"
#include "prescription/TForm_CFLR.h"

namespace reliability {

namespace {

const QString kSaved = QStringLiteral("保存成功!");

}  // namespace

SavingWorkstation::SavingWorkstation(const Options& options) : m_options(options) {
    db::Connection::shared().setConnectionString(m_options.connectionString);
}

SavingWorkstation::~SavingWorkstation() {
    // Clearing the global before the window goes keeps it from pointing at a destroyed form.
    Form_CFLR = nullptr;
    m_window.reset();
    db::Connection::shared().close();
}

void SavingWorkstation::openWindow() {
    m_window = std::make_unique<TForm_CFLR>();
    Form_CFLR = m_window.get();
    m_window->show();
    QApplication::processEvents();
}

bool SavingWorkstation::run() {
    // A message recorded before the first save, such as one shown while the window opened, fails
    // the run before anything is saved.
    if (!m_log.isEmpty()) {
        reportMessages();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // A count of 0 never ends the loop. The elapsed time is taken after each successful save, so
    // the totals printed after a failure cover only completed saves.
    for (int index = 0; m_options.count == 0 || index < m_options.count; ++index) {
        if (!savePrescription(index)) return false;
        m_totals.milliseconds = clock.elapsed();
    }
    return true;
}

bool SavingWorkstation::savePrescription(int index) {
    // For index 7 and prefix 甲 this gives "甲0007", with 1 + 7 % 4 = 4 lines.
    const QString patient = m_options.namePrefix + QStringLiteral("%1").arg(index, 4, 10, QLatin1Char('0'));
    const int lines = lineCount(index);
    m_log.clear();
    m_window->ADVTB1->click();  // 新建
    if (!m_options.firstNumber.isEmpty()) m_window->Edit14->setText(m_options.firstNumber);
    // The number is read after the optional overwrite, so a collision means the save stored the
    // prescription under a different number than the one it started from.
    const QString wanted = m_window->Edit14->text();
    fillHeader(patient, lines);
    for (int line = 1; line <= lines; ++line) addDrug(line, patient, lines);
    m_window->ADVTB3->click();  // 保存
    QApplication::processEvents();
    // No message at all and extra messages both count as failures, just like a wrong text.
    if (m_log.count() != 1 || m_log.last().text != kSaved) {
        reportMessages();
        return false;
    }
    const QString number = m_window->Edit14->text();
    ++m_totals.saved;
    if (number != wanted) ++m_totals.collisions;
    std::cout << "saved " << number.toStdString() << ' ' << lines << std::endl;
    return true;
}

void SavingWorkstation::fillHeader(const QString& patient, int lines) {
    m_window->Edit1->setText(patient);
    m_window->ComboBox1->setCurrentIndex(m_window->ComboBox1->findText(QStringLiteral("女")));
    m_window->Edit2->setText(QStringLiteral("42"));
    m_window->Edit10->setText(QStringLiteral("55"));
    m_window->Edit11->setText(QStringLiteral("城关镇"));
    // The line count goes in here; StoredPrescriptions reads it back as the telephone.
    m_window->Edit12->setText(QString::number(lines));
    m_window->Edit7->setText(QStringLiteral("上呼吸道感染"));
}

// The first line is the one 新建 began; each further one comes from 增加. The values go
// into the line as the grid leaves them; posting the line computes its amount.
void SavingWorkstation::addDrug(int line, const QString& patient, int lines) {
    if (line > 1) m_window->ADVTB6->click();  // 增加
    db::DataSet* set = m_window->ADO_CFLR;
    set->edit();
    set->fieldByName(QStringLiteral("CFLR"))
        .setAsString(patient + QStringLiteral("-药%1/%2").arg(line).arg(lines));
    set->fieldByName(QStringLiteral("SL")).setAsString(QString::number(line));
    set->fieldByName(QStringLiteral("LSDJ")).setAsString(QStringLiteral("2.5"));
    set->post();
}

void SavingWorkstation::reportMessages() const {
    std::cerr << "workstation " << m_options.namePrefix.toStdString() << " failed after " << m_totals.saved
              << " saves:" << std::endl;
    // An empty log is reported explicitly, so that the stderr output is never just the heading.
    if (m_log.isEmpty()) std::cerr << "  保存 showed no message" << std::endl;
    for (const ui::Message& message : m_log.messages())
        std::cerr << "  [" << message.caption.toStdString() << "] " << message.text.toStdString()
                  << std::endl;
}

}  // namespace reliability
