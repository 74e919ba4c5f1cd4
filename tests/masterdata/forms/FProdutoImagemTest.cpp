// The product registration's picture, picture paths, list search and the lists its groups narrow.
#include "JpegDeTamanho.h"
#include "ProdutoTeste.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTabWidget>
#include <QTemporaryDir>

using data::State;

namespace {

// Writes the bytes to a file with this name in the temporary folder and returns the full path,
// ready to be given as a file dialog's answer.
QString grava(const QTemporaryDir& pasta, const QString& nome, const QByteArray& bytes)
{
    QFile arquivo(pasta.filePath(nome));
    arquivo.open(QIODevice::WriteOnly);
    arquivo.write(bytes);
    return arquivo.fileName();
}

// Encodes a 40×30 solid blue picture in the given format in memory, with no file involved.
QByteArray imagem(const char* formato)
{
    QImage i(40, 30, QImage::Format_RGB32);
    i.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    i.save(&buffer, formato);
    return bytes;
}

} // namespace

TEST_F(ProdutoTest, APictureOfUpTo50KbIsStoredAsItIsOnceTheProductIsEdited)
{
    QTemporaryDir pasta;
    // 51200 bytes is 50 × 1024, exactly the limit. It is asserted to decode as a JPEG so that the
    // size is the only thing under test.
    const QByteArray cabe = jpegDe(51200);
    ASSERT_EQ(cabe.size(), 51200);
    ASSERT_FALSE(QImage::fromData(cabe, "JPG").isNull());
    TF_Produto form;
    mostra(form);
    ASSERT_TRUE(produtos().locate("COD_PRODUTO", {2}));
    // Loading a picture is disabled while browsing and enabled by F6.
    EXPECT_FALSE(form.btnCarregarImagem->isEnabled());
    press(form, Qt::Key_F6);
    ASSERT_TRUE(form.btnCarregarImagem->isEnabled());

    // One byte more is refused before it is read.
    dialogs.answerFile(grava(pasta, "grande.jpg", jpegDe(51201)));
    click(form.btnCarregarImagem);
    EXPECT_EQ(dialogs.lastMessage(),
              "Arquivo maior que o esperado. Tamanho do Arquivo 50,00 KB\r\rTamanho suportado. Até 50,00 Kb");
    EXPECT_EQ(dialogs.last()->icon, ui::Icon::None);
    EXPECT_TRUE(produtos().field("IMAGEM").isNull());
    EXPECT_TRUE(form.btnCarregarImagem->isEnabled());

    dialogs.answerFile(grava(pasta, "cabe.jpg", cabe));
    click(form.btnCarregarImagem);
    // A JPEG within the limit is stored byte for byte, not re-encoded.
    EXPECT_EQ(produtos().field("IMAGEM").asBytes(), cabe);
    EXPECT_FALSE(form.imgProduto->picture().isNull());
    EXPECT_FALSE(form.btnCarregarImagem->isEnabled()) << "one picture an edit";
    press(form, Qt::Key_F7);
    // The stored column holds exactly the file's 51200 bytes after the save.
    EXPECT_EQ(db.scalar("select octet_length(IMAGEM) from PRODUTO where COD_PRODUTO = 2"), "51200");
}

TEST_F(ProdutoTest, ABitmapIsStoredAsJpegAndOtherFormatsAreRefused)
{
    QTemporaryDir pasta;
    TF_Produto form;
    mostra(form);
    ASSERT_TRUE(produtos().locate("COD_PRODUTO", {3}));
    press(form, Qt::Key_F6);
    // A PNG is refused. The field stays null and the button stays enabled for another try.
    dialogs.answerFile(grava(pasta, "foto.png", imagem("PNG")));
    click(form.btnCarregarImagem);
    EXPECT_EQ(dialogs.lastMessage(), "Formato de imagem não suportado! Formato suportado: Jpeg ou Bitmap");
    EXPECT_TRUE(produtos().field("IMAGEM").isNull());
    EXPECT_TRUE(form.btnCarregarImagem->isEnabled());

    const QByteArray bitmap = imagem("BMP");
    dialogs.answerFile(grava(pasta, "foto.bmp", bitmap));
    click(form.btnCarregarImagem);
    const QByteArray guardada = produtos().field("IMAGEM").asBytes();
    // A bitmap is re-encoded: the stored bytes begin with the JPEG start-of-image marker and still
    // decode at 40×30.
    EXPECT_TRUE(guardada.startsWith("\xFF\xD8\xFF")) << "recoded as JPEG";
    EXPECT_EQ(QImage::fromData(guardada, "JPG").size(), QSize(40, 30));
    // Cancelling the edit with F8 disables loading again.
    press(form, Qt::Key_F8);
    EXPECT_FALSE(form.btnCarregarImagem->isEnabled());
}

TEST_F(ProdutoTest, ThePictureFollowsTheListHoweverItMoves)
{
    // Only product 1 gets a picture, so the check below covers rows both with and without one.
    db.connection().execute("update PRODUTO set IMAGEM = :I where COD_PRODUTO = 1", {jpegDe(2000)});
    TF_Produto form;
    mostra(form);
    auto mostraImagem = [&] { return !form.imgProduto->picture().isNull(); };
    auto temImagem = [&] { return !produtos().field("IMAGEM").isNull(); };
    using B = ui::DBNavigator;
    // At every navigator move, the picture shown must match whether the current row's IMAGEM is
    // null.
    for (B::Button botao : {B::First, B::Last, B::Prior, B::First, B::Next}) {
        SCOPED_TRACE(int(botao));
        form.DBNavigator1->click(botao);
        EXPECT_EQ(mostraImagem(), temImagem());
    }
    ASSERT_TRUE(produtos().locate("COD_PRODUTO", {1}));
    EXPECT_TRUE(mostraImagem());
    // The last row has no picture, so moving there must clear the image that product 1 left
    // showing.
    form.DBNavigator1->click(B::Last);
    EXPECT_FALSE(mostraImagem());
}

TEST_F(ProdutoTest, APicturePathIsWrittenWholeOrRefusedWhenTheColumnCannotHoldIt)
{
    TF_Produto form;
    mostra(form);
    ASSERT_TRUE(produtos().locate("COD_PRODUTO", {4}));
    // 22 + 60 + 4 = 86 characters, more than the 80 the column holds.
    const QString longo = "/home/usuario/imagens/" + QString(60, u'x') + ".jpg";
    ASSERT_GT(longo.size(), 80);
    dialogs.answerFile(longo);
    click(form.btnCaminhoImagem);
    // The refusal gives the path's length and the whole path. The field is left null rather than
    // cut to 80.
    EXPECT_EQ(dialogs.lastMessage(),
              QString("O caminho escolhido tem %1 caracteres e o campo CAMINHO_IMAGEM guarda até 80:\r%2")
                  .arg(longo.size())
                  .arg(longo));
    EXPECT_TRUE(produtos().field("CAMINHO_IMAGEM").isNull());

    const QString curto = "/home/usuario/imagens/agulha.jpg";
    dialogs.answerFile(curto);
    // The needle-type path button writes its own column and puts the row into edit by itself, so
    // F7 alone saves it.
    click(form.btnCaminhoAgulha);
    EXPECT_EQ(produtos().state(), State::Edit);
    press(form, Qt::Key_F7);
    EXPECT_EQ(db.scalar("select CAMINHO_IMAGEM_TP_AGULHA from PRODUTO where COD_PRODUTO = 4"), curto);
}

TEST_F(ProdutoTest, TheListIsSearchedByEachOfItsFourKinds)
{
    // Gives product 3 a complementary description, so the fourth search kind has something to find
    // with "parbo".
    db.connection().execute(
        "update PRODUTO set COMPLEMENTO_DESC_PROD = 'PARBOILIZADO TIPO 1 ESPECIAL' where COD_PRODUTO = 3");
    struct Caso
    {
        int tipo;
        const char* texto;
        int produto;
    };
    // One case per kind, in the order of the radio items. "01-1009" is product 3's supplier
    // product code.
    const Caso casos[] = {{0, "25", 25}, {1, "feijao p", 5}, {2, "01-1009", 3}, {3, "parbo", 3}};
    TF_Produto form;
    mostra(form);
    press(form, Qt::Key_F2);
    EXPECT_EQ(
        form.Pesquisa->RdgConsulta->items(),
        (QStringList{"Código produto", "Descrição", "Cód. Prod. do Fornecedor", "Descrição Complementar"}));
    // The search starts by description.
    EXPECT_EQ(form.Pesquisa->RdgConsulta->itemIndex(), 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        form.Pesquisa->RdgConsulta->setItemIndex(c.tipo);
        form.Pesquisa->EdtConsulta->clear();
        type(form.Pesquisa->EdtConsulta, c.texto);
        EXPECT_EQ(produtos().field("COD_PRODUTO").asInteger(), c.produto);
    }
}

TEST_F(ProdutoTest, TheSupplierAndLineGroupsOfferTheRowsOwnAndTheListsAreWholeAgainAfterTheForm)
{
    // A supplier of company 2, which the filtered supplier list must leave out.
    db.connection().execute("insert into FORNECEDOR (COD_EMP, COD_FORNECEDOR, NOM_RAZAO_SOCIAL) "
                            "values (2, 90, 'FORNECEDOR DE OUTRA EMPRESA')");
    data::ClientDataSet& fornecedores = DMCadastro->CdsFornecedor;
    data::ClientDataSet& linhas = DMCadastro->CdsGrupoProduto;
    {
        TF_Produto form;
        mostra(form);
        ASSERT_TRUE(produtos().locate("COD_PRODUTO", {10}));
        const qint64 fornecedor = produtos().field("COD_FORNECEDOR").asInteger();
        press(form, Qt::Key_F6);
        // Focusing the supplier edit filters suppliers to company 1. The count must equal company
        // 1's suppliers, and supplier 90 must be absent.
        form.edtFornecedor->setFocus();
        EXPECT_TRUE(fornecedores.isFiltered());
        EXPECT_EQ(fornecedores.recordCount(), db.count("FORNECEDOR", "COD_EMP = 1"));
        EXPECT_FALSE(fornecedores.locate("COD_FORNECEDOR", {90}));
        // Focusing the line edit narrows the lines to the product's current supplier, read before
        // the edit began.
        form.edtLinha->setFocus();
        EXPECT_EQ(linhas.recordCount(),
                  db.count("GRUPO_PRODUTO", QString("COD_FORNECEDOR = %1").arg(fornecedor)));
        // Another supplier chosen: its lines.
        form.edtFornecedor->setFocus();
        // Choosing another supplier changes the line filter the next time the line edit is
        // focused. This supplier has the single line "CAFES".
        form.cbxFornecedor->choose(form.cbxFornecedor->findText("CAFE SERRA AZUL IND E COM LTDA"));
        form.edtLinha->setFocus();
        ASSERT_EQ(linhas.recordCount(), 1);
        EXPECT_EQ(linhas.field("DES_NOM").asString(), "CAFES");
        press(form, Qt::Key_F8);
        form.close();
    }
    // Once the form is gone, both lists are unfiltered and hold every row of their tables.
    EXPECT_FALSE(fornecedores.isFiltered());
    EXPECT_EQ(fornecedores.recordCount(), db.count("FORNECEDOR"));
    EXPECT_FALSE(linhas.isFiltered());
    EXPECT_EQ(linhas.recordCount(), db.count("GRUPO_PRODUTO"));
}
