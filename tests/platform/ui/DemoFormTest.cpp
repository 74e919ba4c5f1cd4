// A demonstration form, not part of the system: a city registration built from the platform's
// widgets, rendered offscreen to PNG files under the build folder so that its look can be checked
// by eye (build-*/artifacts/ui-demo-*.png).
#include "DataFormTest.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/FieldPanel.h"
#include "platform/ui/StatusBar.h"

#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A city registration laid out from the platform's widgets: a data page and a grid page in tabs, a
// navigator with a close button below them, and a status bar.
struct DemoForm : ui::Form
{
    QTabWidget* pages = new QTabWidget(this);
    // Created without a parent; addTab below makes the tab widget its owner.
    ui::DBGrid* grid = new ui::DBGrid;
    ui::StatusBar* status = new ui::StatusBar(this);

    DemoForm(data::DataSource* cidades, data::DataSource* ufs)
    {
        setWindowTitle("Z.V.K - [Cadastro de Cidade] ");
        auto* header = new QLabel("Cadastro de Cidade");
        QFont bold = header->font();
        bold.setBold(true);
        bold.setPointSize(bold.pointSize() + 3);
        header->setFont(bold);

        auto* data = new ui::FieldPanel(cidades);
        data->addEdit("COD_CIDADE", "Código").readOnly();
        data->addEdit("DES_NOME", "Cidade").upperCase();
        data->addLookup("COD_UF", ufs, "COD_UF", "DES_NOM;COD_UF", "Estado");
        data->addEdit("VLR_POPULACAO", "População");
        data->addEdit("VLR_DISTANCIA_CAPITAL", "Distância da capital");

        grid->setDataSource(cidades);
        grid->addColumn("COD_CIDADE", "Código", 60);
        grid->addColumn("DES_NOME", "Cidade", 220);
        grid->addColumn("COD_UF", "UF", 40);
        // With RowSelect, the whole current row is selected, so the style below colours every cell
        // in it.
        grid->setOptions(grid->options() | ui::DBGrid::RowSelect);
        grid->setCellStyle([](ui::CellStyle& s) {
            // Selected cells get white text on navy blue; the test samples this background to
            // check that the style was applied.
            if (s.selected) {
                s.text = Qt::white;
                s.background = QColor(0, 0, 128);
            }
        });
        pages->addTab(data, "Cadastro");
        pages->addTab(grid, "Consulta");

        auto* nav = new ui::DBNavigator;
        nav->setDataSource(cidades);
        nav->setVisibleButtons({ui::DBNavigator::First, ui::DBNavigator::Prior, ui::DBNavigator::Next,
                                ui::DBNavigator::Last, ui::DBNavigator::Insert, ui::DBNavigator::Edit,
                                ui::DBNavigator::Post, ui::DBNavigator::Cancel});
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(nav);
        buttons->addStretch();
        buttons->addWidget(new ui::BitBtn("&Sair"));

        status->addPanel(200);
        status->addPanel(0);
        // The record count shown is fixed text, not counted from the dataset.
        status->setPanelText(0, " Quantidade de registros : 10");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(header);
        layout->addWidget(pages, 1);
        layout->addLayout(buttons);
        layout->addWidget(status);
        resize(520, 400);
    }
};

} // namespace

TEST_F(DataFormTest, DemonstrationFormIsRenderedToPng)
{
    DemoForm demo(&dsCidade, &dsUF);
    activate(demo);
    // Moves to the second city, so row 1 of the grid is the current row sampled at the end.
    cdsCidade.next();
    // ZVK_BINARY_DIR is expanded at compile time, and mkpath creates the folder if it is missing.
    const QString folder = QStringLiteral(ZVK_BINARY_DIR) + "/artifacts";
    QDir().mkpath(folder);
    for (int page = 0; page < demo.pages->count(); ++page) {
        demo.pages->setCurrentIndex(page);
        const QImage image = demo.grab().toImage();
        // The file name is the lower-cased tab title, giving ui-demo-cadastro.png and
        // ui-demo-consulta.png.
        const QString file = folder + QString("/ui-demo-%1.png").arg(demo.pages->tabText(page).toLower());
        ASSERT_TRUE(image.save(file)) << file.toStdString();
        // Reloads the saved file to confirm that it holds a whole image the size of the form.
        EXPECT_EQ(QImage(file).size(), demo.size());
    }
    // The grid drew the current row in the form's colours.
    const QRect current = demo.grid->visualRect(demo.grid->model()->index(1, 1));
    const QImage grid = demo.grid->viewport()->grab().toImage();
    // The sample is taken one pixel inside the cell's left edge at mid-height, where the
    // background shows rather than the text.
    EXPECT_EQ(grid.pixelColor(current.left() + 1, current.center().y()), QColor(0, 0, 128));
}
