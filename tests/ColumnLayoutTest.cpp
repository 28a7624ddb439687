// SPDX-License-Identifier: GPL-3.0-or-later
// The list's columns in the running program: fitted, sized by the user, moved and hidden, and
// kept across New, Open and a restart.
#include "view/ColumnLayout.h"
#include "ClientFile.h"
#include "ClientTable.h"
#include "RecordsTestSupport.h"
#include "Resource.h"
#include "ShellTestSupport.h"
#include "app/MainFrm.h"
#include "app/Quendo.h"
#include "document/QuendoDoc.h"
#include "view/QuendoView.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

namespace {

const std::vector<int> kSeed = {50, 150, 70, 70, 70};
const std::string kLongName = "Константинопольская-Хвостова Аполлинария Вениаминовна";

class ColumnLayoutTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Frame().resize(1200, 600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    }

    QHeaderView& Header() const { return *View().horizontalHeader(); }
    int Width(int column) const { return Header().sectionSize(column); }
    int TextWidth(const std::string& text) const {
        return View().fontMetrics().horizontalAdvance(QString::fromStdString(text));
    }

    // Drags the divider right of column by dx pixels, as a person does.
    void DragDivider(int column, int dx) const {
        QWidget* viewport = Header().viewport();
        const int x = Header().sectionViewportPosition(column) + Width(column) - 1;
        const int y = Header().height() / 2;
        QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(x, y));
        QTest::mouseMove(viewport, QPoint(x + dx, y));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(x + dx, y));
    }

    void Restart() {
        App().ExitInstance();
        ASSERT_TRUE(App().InitInstance({"quendo"}, &m_prompts));
        Frame().resize(1200, 600);
    }

    QString OpenWith(const std::string& name) {
        const QString path = MakeFile("c.qdo", {{"7", name, "Омск", "1", "2"}});
        if (Doc().IsModified()) {
            m_prompts.answers.push_back(DocumentUser::Answer::No);
        }
        EXPECT_TRUE(App().OpenDocumentFile(path));
        return path;
    }
};

// A column nobody sized takes its heading, the rows in view and, for a number, the widest
// number; never less than the usual width; the last column takes the rest of the window.
TEST_F(ColumnLayoutTest, ColumnsAreFittedWhenAFileOpensOrRowsArrive) {
    for (int column = 0; column < 5; ++column) {
        EXPECT_GE(Width(column), kSeed[column]) << column;
        EXPECT_GE(Width(column), Header().sectionSizeHint(column)) << column;
    }
    const int widestNumber = View().fontMetrics().horizontalAdvance("-2147483648");
    EXPECT_GT(Width(0), widestNumber);
    EXPECT_GT(Width(3), widestNumber);
    EXPECT_GT(Width(4), widestNumber);

    OpenWith(kLongName);
    EXPECT_GT(Width(1), TextWidth(kLongName));
    const int lastRight = Header().sectionViewportPosition(4) + Width(4);
    EXPECT_GE(lastRight, View().viewport()->width() - 1);

    const std::string postal = "141700, Московская обл., г. Долгопрудный, Институтский пер. 9";
    AddClients(Doc(), {{"8", "Ли", postal, "3", "4"}});
    EXPECT_GT(Width(2), TextWidth(postal));
    EXPECT_GT(Width(1), TextWidth(kLongName)) << "rows arriving never make a column narrower";
}

// A width the user set stays across New, Open and a restart, and fitting leaves it alone until
// "Подогнать ширину столбцов".
TEST_F(ColumnLayoutTest, AWidthTheUserSetIsKept) {
    const int before = Width(1);
    DragDivider(1, 60);
    const int dragged = Width(1);
    ASSERT_NE(dragged, before);
    EXPECT_TRUE(View().Columns().IsUserSized(1));
    EXPECT_FALSE(View().Columns().IsUserSized(2));

    OpenWith(kLongName);
    EXPECT_EQ(Width(1), dragged);
    Trigger(ID_FILE_NEW);
    EXPECT_EQ(Width(1), dragged);
    Restart();
    EXPECT_EQ(Width(1), dragged);
    EXPECT_TRUE(View().Columns().IsUserSized(1));

    OpenWith(kLongName);
    EXPECT_EQ(Width(1), dragged);
    View().Columns().Actions().last()->trigger(); // Подогнать ширину столбцов
    EXPECT_FALSE(View().Columns().IsUserSized(1));
    EXPECT_GT(Width(1), TextWidth(kLongName));
    Restart();
    EXPECT_FALSE(View().Columns().IsUserSized(1));
}

// A format-2 list shows its sixth column, the БИК, and keeps its own widths: a width set in a
// format-1 list does not carry over, and comes back with the next format-1 list.
TEST_F(ColumnLayoutTest, AFormat2ListShowsTheBikAndKeepsItsOwnWidths) {
    DragDivider(1, 60);
    const int dragged = Width(1);
    ClientTable file;
    file.SetFormat(ClientFormat::Two);
    file.AppendRow({"7", "Ли", "Омск", "40602810700000000025", "05.06.2016", "049805746"});
    std::string bytes;
    ASSERT_EQ(StoreClients(file, StoreInto(bytes)), std::nullopt);
    const QString path = MakeFile("c2.qdo", {});
    WriteBytes(path, bytes);
    ASSERT_TRUE(App().OpenDocumentFile(path));
    ASSERT_EQ(View().model()->columnCount(), 6);
    EXPECT_EQ(View().model()->headerData(5, Qt::Horizontal).toString(), "БИК");
    EXPECT_EQ(View().model()->index(0, 5).data().toString(), "049805746");
    EXPECT_FALSE(View().Columns().IsUserSized(1));
    EXPECT_NE(Width(1), dragged);

    OpenWith(kLongName);
    ASSERT_EQ(View().model()->columnCount(), 5);
    EXPECT_EQ(Width(1), dragged);
    EXPECT_TRUE(View().Columns().IsUserSized(1));
}

// The headings' context menu and "Ст&олбцы" hold the same items: one check item per heading and
// the fit. A hidden column, like the order the user drags the columns into, is kept; printing
// leaves hidden columns out.
TEST_F(ColumnLayoutTest, TheColumnsMenuHidesColumnsAndTheOrderIsKept) {
    const QMenu* columns = Frame().findChild<QMenu*>("ColumnsMenu");
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->title(), "Ст&олбцы");
    const QList<QAction*> items = View().Columns().Actions();
    EXPECT_EQ(columns->actions(), items);
    QStringList texts;
    for (const QAction* item : items) {
        if (!item->isSeparator()) {
            texts << item->text();
        }
    }
    EXPECT_EQ(texts,
              (QStringList{"№ Клиента", "ФИО Клиента", "Почтовые реквизиты", "Расчётный счёт",
                           "Дата заключения договора", "Подогнать ширину столбцов"}));
    EXPECT_EQ(Header().contextMenuPolicy(), Qt::CustomContextMenu);

    items[3]->trigger();
    EXPECT_FALSE(items[3]->isChecked());
    EXPECT_TRUE(Header().isSectionHidden(3));
    Header().moveSection(Header().visualIndex(4), 0);
    EXPECT_EQ(View().Columns().ShownColumns(), (std::vector<int>{4, 0, 1, 2}));

    OpenWith("Ли");
    EXPECT_TRUE(Header().isSectionHidden(3));
    EXPECT_EQ(items[3]->text(), "Расчётный счёт");
    Restart();
    EXPECT_TRUE(Header().isSectionHidden(3));
    EXPECT_EQ(View().Columns().ShownColumns(), (std::vector<int>{4, 0, 1, 2}));
    EXPECT_FALSE(View().Columns().Actions()[3]->isChecked());

    View().Columns().Actions()[3]->trigger();
    EXPECT_FALSE(Header().isSectionHidden(3));
    // The last shown column cannot be hidden too.
    for (const int column : {0, 1, 2, 3}) {
        View().Columns().Actions()[column]->trigger();
    }
    View().Columns().Actions()[4]->trigger();
    EXPECT_EQ(View().Columns().ShownColumns(), (std::vector<int>{4}));
}

} // namespace
