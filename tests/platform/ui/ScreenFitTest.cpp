// Forms open wholly inside their screen's free area, their scrolled form areas showing their contents
// whole where the screen has room for them.
#include "platform/ui/Form.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A registration-like form: its fields, one row each, in a scrolled area (labels, whose height
// follows their font).
struct FormaComCampos : ui::Form
{
    QScrollArea* area = new QScrollArea(this);
    QWidget* campos = new QWidget;
    QFormLayout* linhas = new QFormLayout(campos);

    explicit FormaComCampos(int quantos)
    {
        area->setWidgetResizable(true);
        area->setWidget(campos);
        (new QVBoxLayout(this))->addWidget(area);
        for (int i = 0; i < quantos; ++i)
            linhas->addRow(QStringLiteral("Campo %1").arg(i + 1),
                           new QLabel(QStringLiteral("Valor %1").arg(i + 1)));
        resize(300, 200);
    }
};

// The form shown, as the user sees it once the events of its showing have run.
void mostra(QWidget& form)
{
    form.show();
    QApplication::processEvents();
}

QRect livre()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

TEST(ScreenFit, AFormLargerThanItsScreenOrPlacedOffItOpensInsideItsFreeArea)
{
    struct Caso
    {
        QSize tamanho;
        QPoint lugar;
    };
    for (const Caso& c : {Caso{{3000, 2000}, {0, 0}}, Caso{{300, 200}, {-400, -300}},
                          Caso{{300, 200}, {livre().right() - 10, livre().bottom() - 10}}}) {
        ui::Form form;
        (new QVBoxLayout(&form))->addWidget(new QLabel("Nome"));
        form.resize(c.tamanho);
        form.move(c.lugar);
        form.show();
        EXPECT_TRUE(livre().contains(form.frameGeometry()))
            << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
            << form.frameGeometry().width() << "x" << form.frameGeometry().height();
    }
}

TEST(ScreenFit, AScrolledFormAreaShowsItsFieldsWholeWhereTheScreenHasRoomAndFollowsThemAsTheyGrow)
{
    FormaComCampos form(8);
    mostra(form);
    EXPECT_FALSE(form.area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(form.area->horizontalScrollBar()->isVisible());
    EXPECT_GE(form.area->viewport()->height(), form.campos->sizeHint().height());

    // A text filled in once the form is up.
    auto* rotulo = new QLabel;
    form.linhas->addRow(QStringLiteral("Produto"), rotulo);
    rotulo->setText(QString(60, u'X'));
    for (int i = 0; i < 8; ++i)
        QApplication::processEvents();
    EXPECT_GE(rotulo->width(), rotulo->sizeHint().width());
    EXPECT_FALSE(form.area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(livre().contains(form.frameGeometry()));
}

TEST(ScreenFit, FieldsTallerThanTheScreenScrollDownOnlyUnlessTheFormIsScaledToTheScreen)
{
    // How many fields a screen's height holds.
    const int cabem = livre().height() * 10 / FormaComCampos(10).campos->sizeHint().height();
    {
        FormaComCampos form(2 * cabem);
        mostra(form);
        EXPECT_TRUE(livre().contains(form.frameGeometry()));
        EXPECT_TRUE(form.area->verticalScrollBar()->isVisible());
        EXPECT_FALSE(form.area->horizontalScrollBar()->isVisible());
        EXPECT_EQ(form.font().pointSizeF(), QApplication::font().pointSizeF());
        // Fitted once: the window keeps its size while the user works (its contents laid out again).
        const QSize tamanho = form.size();
        for (int i = 0; i < 5; ++i) {
            form.campos->updateGeometry();
            QApplication::processEvents();
        }
        EXPECT_EQ(form.size(), tamanho);
        // ... and then rests: nothing lays its contents out again and again.
        struct Conta : QObject
        {
            int pedidos = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                pedidos += e->type() == QEvent::LayoutRequest;
                return false;
            }
        } conta;
        form.campos->installEventFilter(&conta);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(conta.pedidos, 0);
    }
    // A fifth more than the screen holds: scaled down, every field in sight.
    FormaComCampos form(cabem * 6 / 5);
    form.setScaledToScreen(true);
    mostra(form);
    EXPECT_TRUE(livre().contains(form.frameGeometry()));
    EXPECT_LT(form.font().pointSizeF(), QApplication::font().pointSizeF());
    EXPECT_FALSE(form.area->verticalScrollBar()->isVisible());
}
