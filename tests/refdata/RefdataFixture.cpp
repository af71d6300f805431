/*
 * SetUp points the shared connection at the fixture's test database and shows a TForm_NewXtwh
 * recorded in the global Form_NewXtwh; the destructor undoes this in reverse order. Row helpers
 * insert into MZ_MZYF, MZ_User and MZ_SFXM, passing every varying value through db::quote. Click
 * helpers find a tree item, header section or cell by its visible text, scroll it into view and
 * click the centre of its on-screen rectangle. Readers go through the grid's model and match
 * columns by their header titles.
 */
#include "refdata/RefdataFixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "db/Connection.h"
#include "db/Quote.h"
#include "ui/Application.h"
#include "ui/DataGrid.h"

namespace refdata_test {

RefdataFixture::RefdataFixture() = default;

// The window is destroyed before its global is cleared, and the login window after it; the
// connection string is emptied here, while m_database, a member destroyed after this body, still
// exists.
RefdataFixture::~RefdataFixture() {
    m_window.reset();
    Form_NewXtwh = nullptr;
    m_login.reset();
    db::Connection::shared().setConnectionString(QString());
}

void RefdataFixture::SetUp() {
    ui::setUpApplication(*qApp);
    db::Connection::shared().setConnectionString(m_database.connectionString());
    m_window = std::make_unique<TForm_NewXtwh>();
    Form_NewXtwh = m_window.get();
    m_window->show();
    QApplication::processEvents();
}

// The first arg call fills %1 to %5; the second replaces the lowest remaining marker, %6, in both
// places, so a price of 1 sets both GRDJ and LSDJ to 1.
void RefdataFixture::addDrug(const QString& code, const QString& pinyin, const QString& userCode,
                             const QString& name, const QString& alias, double price) {
    m_database.exec(
        QStringLiteral("INSERT INTO MZ_MZYF (DM, PYM, ZDYM, YPMC, YPBM, GG, JLDW, LSDW, GRDJ, LSDJ, YPFL) "
                       "VALUES (%1, %2, %3, %4, %5, '0.25g', 'g', '盒', %6, %6, '西药')")
            .arg(db::quote(code), db::quote(pinyin), db::quote(userCode), db::quote(name), db::quote(alias))
            .arg(price));
}

void RefdataFixture::addUser(const QString& id, const QString& name, const QString& department,
                             const QString& password) {
    m_database.exec(
        QStringLiteral("INSERT INTO MZ_User (UserId, UserName, Headship, Distinction, MedOffice, "
                       "MaxNumber, DocNurseType, UseFlag, PassWord) VALUES (%1, %2, '主治医师', '3', %3, "
                       "25, '医生', '启用', %4)")
            .arg(db::quote(id), db::quote(name), db::quote(department), db::quote(password)));
}

void RefdataFixture::addChargeItem(const QString& code, const QString& pinyin, const QString& userCode,
                                   const QString& name) {
    m_database.exec(
        QStringLiteral("INSERT INTO MZ_SFXM (收费代码, 拼音码, 自定义码, 项目大类, 收费项目, 单价) "
                       "VALUES (%1, %2, %3, '检查', %4, 10)")
            .arg(db::quote(code), db::quote(pinyin), db::quote(userCode), db::quote(name)));
}

// Matches id and name together, so a user with the same id but another name is not read.
QString RefdataFixture::passwordOf(const QString& id, const QString& name) {
    return m_database
        .scalar(QStringLiteral("SELECT PassWord FROM MZ_User WHERE UserId=%1 AND UserName=%2")
                    .arg(db::quote(id), db::quote(name)))
        .toString();
}

TForm_LongIn& RefdataFixture::logIn(const QString& department, const QString& doctor) {
    m_login = std::make_unique<TForm_LongIn>();
    // The login window points the shared connection at the program's data source while it is made.
    db::Connection::shared().setConnectionString(m_database.connectionString());
    m_login->ComboBox1->addItem(department);
    // count() - 1 selects the department just appended.
    m_login->ComboBox1->setCurrentIndex(m_login->ComboBox1->count() - 1);
    m_login->ComboBox2->setEditText(doctor);
    return *m_login;
}

void RefdataFixture::clickNode(const QString& caption) {
    QTreeWidget* tree = m_window->TreeView1;
    const QList<QTreeWidgetItem*> items = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1) << caption.toStdString();
    tree->scrollToItem(items.constFirst());
    const QPoint centre = tree->visualItemRect(items.constFirst()).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, centre);
}

void RefdataFixture::clickButton(QToolButton* button) {
    // A click on a hidden button fails here instead of being sent to a widget the user could not
    // press.
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

void RefdataFixture::clickTitle(const QString& title) {
    ui::DataGrid* grid = m_window->DBGridEh1;
    QHeaderView* header = grid->horizontalHeader();
    // indexOf gives -1 for an unknown title, and the assertion below turns that into a failure
    // naming the title.
    const int column = int(titles().indexOf(title));
    ASSERT_GE(column, 0) << title.toStdString();
    // Scrolling to row 0 of the column brings its section into the viewport before its position is
    // read.
    grid->scrollTo(grid->model()->index(0, column));
    // For example, a section starting at x 120 and 80 wide, under a header 24 high, is clicked at
    // (160, 12).
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

void RefdataFixture::clickCell(int row, const QString& title) {
    ui::DataGrid* grid = m_window->DBGridEh1;
    const int column = int(titles().indexOf(title));
    ASSERT_GE(column, 0) << title.toStdString();
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
}

// Titles come from the model's horizontal display headers, so column lookups follow what the grid
// shows.
QStringList RefdataFixture::titles() const {
    QStringList result;
    const QAbstractItemModel* model = m_window->DBGridEh1->model();
    for (int c = 0; c < model->columnCount(); ++c)
        result.append(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    return result;
}

QString RefdataFixture::cell(int row, const QString& title) const {
    const QAbstractItemModel* model = m_window->DBGridEh1->model();
    return model->index(row, int(titles().indexOf(title))).data().toString();
}

// One text per model row, in row order, each found through the header titles.
QStringList RefdataFixture::column(const QString& title) const {
    QStringList texts;
    for (int row = 0; row < rowCount(); ++row) texts.append(cell(row, title));
    return texts;
}

int RefdataFixture::rowCount() const {
    return m_window->DBGridEh1->model()->rowCount();
}

}  // namespace refdata_test
