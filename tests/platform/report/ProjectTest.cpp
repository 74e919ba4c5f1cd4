/*
 * Exercises the report project reader and the Project class that uses it. readProject turns a JSON
 * project text into a list of report layouts, and throws Error with a located message on anything
 * it cannot read. Project opens a file by name, selects a report and runs it through an
 * OutputSystem engine, and reads the file again on each open. The tests build project text with
 * the local project helper and check both the parsed layout fields and the paths named in error
 * messages.
 */
#include "platform/report/Project.h"
#include "platform/report/Error.h"
#include "platform/report/OutputSystem.h"
#include "platform/report/ProjectReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Wraps report objects, already comma-separated, in a version-1 project with a "reports" array.
QByteArray project(const QByteArray& reports)
{
    return R"~({ "reportProject": 1, "reports": [)~" + reports + "] }";
}

} // namespace

TEST(ProjectReaderTest, ReadsTheLayoutOfAReport)
{
    // One report sets a report-wide font, a page header with its own bold and top, and one section
    // with a group footer and three detail items, so font inheritance and defaults can be checked.
    const QByteArray json = project(R"~({
        "name": "RpNota",
        "page": { "size": [240, 280], "orientation": "landscape", "margins": [0, 5, 0, 5] },
        "font": { "family": "DejaVu Sans Mono", "size": 10 },
        "pageHeader": { "height": 20, "top": 3, "font": { "bold": true }, "items": [
            { "type": "label", "text": "NOTA", "rect": [10, 2, 30] },
            { "type": "picture", "file": "logo.bmp", "rect": [0, 0, 10, 10] } ] },
        "sections": [{
            "connection": "RvItens",
            "groups": [{ "field": "COD_CFOP", "footer": { "height": 5, "items": [
                { "type": "computed", "expression": "Sum(VLR)", "format": "#,##0.00", "rect": [0, 0, 30, 5],
                  "align": "right", "font": { "size": 8, "italic": true } } ] } }],
            "detail": { "height": 4, "items": [
                { "type": "field", "field": "DES_PRODUTO", "rect": [0, 0, 80, 4], "wrap": true },
                { "type": "line", "rect": [0, 4, 200, 0], "pen": 0.5 },
                { "type": "box", "rect": [0, 0, 200, 4] } ] } }]
    })~");
    // The second argument is the folder that relative picture file names are resolved against, as
    // the logo check below shows.
    const QList<ReportLayout> reports = readProject(json, "/forms");
    ASSERT_EQ(reports.size(), 1);
    const ReportLayout& r = reports[0];
    EXPECT_EQ(r.name, "RpNota");
    // The page size is read in millimetres, 240 by 280, and the orientation is kept apart rather
    // than swapping those numbers.
    EXPECT_EQ(r.pageSize.size(QPageSize::Millimeter), QSizeF(240, 280));
    EXPECT_EQ(r.orientation, QPageLayout::Landscape);
    // The four JSON margins map in order onto QMarginsF's left, top, right and bottom.
    EXPECT_EQ(r.margins, QMarginsF(0, 5, 0, 5));

    ASSERT_EQ(r.pageHeader.items.size(), 2);
    EXPECT_EQ(r.pageHeader.top, 3.0);
    const Item& label = r.pageHeader.items[0];
    EXPECT_EQ(label.font, (FontSpec{"DejaVu Sans Mono", 10, true, false})); // report font, band's bold
    // Without a height, one line of the font.
    EXPECT_NEAR(label.rect.height(), 10 * 25.4 / 72 * 1.25, 1e-9);
    // A picture's "file" ends up in text as an absolute path under the given folder.
    EXPECT_EQ(r.pageHeader.items[1].text, QDir("/forms").absoluteFilePath("logo.bmp"));

    ASSERT_EQ(r.sections.size(), 1);
    const Section& s = r.sections[0];
    EXPECT_EQ(s.connection, "RvItens");
    // A band without "top" leaves it unset, unlike the page header's 3.
    EXPECT_FALSE(s.detail.top.has_value());
    ASSERT_EQ(s.groups.size(), 1);
    EXPECT_EQ(s.groups[0].field, "COD_CFOP");
    // A group given only a footer still has a header, but an empty one.
    EXPECT_TRUE(s.groups[0].header.isEmpty());
    const Item& total = s.groups[0].footer.items[0];
    EXPECT_EQ(total.kind, ItemKind::Computed);
    EXPECT_EQ(total.format, "#,##0.00");
    EXPECT_EQ(total.align, Qt::AlignRight);
    // The item font overrides size and italic but keeps the report family; bold is false because
    // the page header's bold applies only inside that band.
    EXPECT_EQ(total.font, (FontSpec{"DejaVu Sans Mono", 8, false, true}));
    EXPECT_TRUE(s.detail.items[0].wrap);
    EXPECT_EQ(s.detail.items[1].kind, ItemKind::Line);
    EXPECT_EQ(s.detail.items[1].pen, 0.5);
    // A four-number rect is x, y, width and height, taken as given.
    EXPECT_EQ(s.detail.items[2].rect, QRectF(0, 0, 200, 4));
}

// Each case pairs a project text with a fragment that the Error message must contain; the
// fragments check both the cause and the path (report name, band, item index) that leads to it.
TEST(ProjectReaderTest, RefusesAProjectItCannotReadSayingWhere)
{
    const struct
    {
        QByteArray json;
        const char* message;
    } cases[] = {
        {"{ nope", "Projeto de relatórios inválido (posição"},
        {R"~({ "reports": [] })~", "versão do formato desconhecida"},
        {project(R"~({ "page": {} })~"), "relatório sem nome"},
        {project(R"~({ "name": "A" }, { "name": "a" })~"), "relatório \"a\" repetido"},
        {project(R"~({ "name": "A", "pageHeader": { "heigth": 5 } })~"),
         "relatório \"A\" / pageHeader): chave desconhecida \"heigth\""},
        {project(R"~({ "name": "A", "title": { "items": [{ "type": "memo", "rect": [0, 0, 1] }] } })~"),
         "title / items[0]): tipo de item desconhecido \"memo\""},
        {project(
             R"~({ "name": "A", "title": { "items": [{ "type": "label", "text": "x", "rect": [0, 0] }] } })~"),
         "\"rect\" deve ser uma lista de 3 a 4 números"},
        {project(R"~({ "name": "A", "title": { "items": [{ "type": "field", "rect": [0, 0, 1] }] } })~"),
         "\"field\" deve ser um texto"},
        {project(R"~({ "name": "A", "page": { "size": "A3" } })~"), "tamanho de página desconhecido \"A3\""},
        {project(R"~({ "name": "A", "sections": [{ "detail": {} }] })~"),
         "sections[0]): \"connection\" deve ser um texto"},
        {project(R"~({ "name": "A", "font": { "size": 0 } })~"), "tamanho de fonte inválido"},
        {project(R"~({ "name": "A", "sections": [{ "connection": "C", "link": { "fields": ["X"] } }] })~"),
         "sections[0]): chave desconhecida \"link\""},
        {project(R"~({ "name": "A", "pageHeader": { "sections": [] } })~"),
         "pageHeader): chave desconhecida \"sections\""},
        {project(R"~({ "name": "A", "sections": [{ "connection": "C", "detail": { "sections": [
            { "connection": "D", "link": { "fields": ["X", "Y"], "masterFields": ["Z"] } }] } }] })~"),
         "detail / sections[0] / link): \"fields\" e \"masterFields\" devem ter o mesmo número de campos"},
        {project(
             R"~({ "name": "A", "sections": [{ "connection": "C", "groups": [{ "field": "X", "newPage": 1 }] }] })~"),
         "groups[0]): \"newPage\" deve ser true ou false"},
    };
    // A case fails when readProject returns normally; an Error with other text fails only the
    // contains check and prints the full message.
    for (const auto& c : cases) {
        try {
            readProject(c.json, "/");
            ADD_FAILURE() << c.json.toStdString() << " was accepted";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

// Writes a one-report project to a temporary file and drives a Project over it, so that a
// successful run shows up as out.pdf.
TEST(ProjectTest, RunsOnlyTheReportsItHolds)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("ZVK.rav");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(project(R"~({ "name": "RpMapaExpedicao", "title": { "height": 10, "items": [
                           { "type": "label", "text": "Mapa", "rect": [0, 0, 50] } ] } })~"));
    f.close();

    OutputSystem output;
    output.clearSetupOptions();
    // Output goes to a PDF file, so the test can tell whether a report ran by whether the file
    // exists.
    output.setDestination(OutputSystem::Destination::File);
    output.setOutputFileName(dir.filePath("out.pdf"));
    Project rel;
    rel.setFileName(file);
    rel.setEngine(&output);

    // An unknown name prints nothing and shows nothing; the project opens on demand.
    EXPECT_FALSE(rel.executeReport("RpNaoExiste"));
    EXPECT_TRUE(rel.isOpen());
    EXPECT_FALSE(QFile::exists(dir.filePath("out.pdf")));
    EXPECT_EQ(rel.selectedReport(), nullptr);

    // Report names match without regard to case: the file says RpMapaExpedicao.
    EXPECT_TRUE(rel.selectReport("rpmapaexpedicao"));
    EXPECT_TRUE(rel.execute());
    EXPECT_TRUE(QFile::exists(dir.filePath("out.pdf")));

    rel.close();
    EXPECT_FALSE(rel.isOpen());
    EXPECT_FALSE(rel.execute()); // closing drops the selection
    rel.open();
    // Reopening after close reads the report names again.
    EXPECT_EQ(rel.reportNames(), QStringList{"RpMapaExpedicao"});

    // A file name that does not exist makes the next open throw rather than keep the old contents.
    rel.setFileName(dir.filePath("missing.rav"));
    EXPECT_THROW(rel.open(), Error);
}

// Opening again reads the file as it is now: an edit of the same size within the same second, a file
// that no longer reads and its repair, and a second project on the file.
TEST(ProjectTest, OpensTheFileAsItIsNow)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("ZVK.rav");
    // Truncate so that a shorter text leaves no tail of the previous one; RpA and RpB have the
    // same size, so the reread cannot rest on file size.
    auto write = [&](const QByteArray& contents) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contents);
    };
    Project rel;
    rel.setFileName(file);
    write(project(R"~({ "name": "RpA" })~"));
    rel.open();
    EXPECT_EQ(rel.reportNames(), QStringList{"RpA"});

    write(project(R"~({ "name": "RpB" })~"));
    rel.open();
    EXPECT_EQ(rel.reportNames(), QStringList{"RpB"});

    // An unknown key makes the reread fail, and the project is then closed instead of keeping RpB.
    write(project(R"~({ "name": "RpB", "paper": 1 })~"));
    EXPECT_THROW(rel.open(), Error);
    EXPECT_FALSE(rel.isOpen());

    write(project(R"~({ "name": "RpC" })~"));
    Project other;
    other.setFileName(file);
    other.open();
    // A second Project that opens the same file first does not stop this one from reading it
    // again.
    rel.open();
    EXPECT_EQ(rel.reportNames(), QStringList{"RpC"});
    EXPECT_EQ(other.reportNames(), QStringList{"RpC"});
}
