// Pictures moved between files, a blob column and an image control: bitmaps recoded as JPEG of
// quality 90, JPEG files stored as they are, other files refused.
#include "comum/U_Auxiliar.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Image.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <stdexcept>

namespace {

// The luminance quantization table of a JPEG, in natural order.
std::array<int, 64> tabelaLuminancia(const QByteArray& jpeg)
{
    // Only the header is parsed: jpeg_read_header fills quant_tbl_ptrs from the stream's
    // quantization segments, so the tables can be compared without decoding a pixel, and slot 0 is
    // the one this helper returns.
    jpeg_decompress_struct info{};
    jpeg_error_mgr erro{};
    info.err = jpeg_std_error(&erro);
    jpeg_create_decompress(&info);
    // The source reads straight from the QByteArray's buffer, so jpeg has to stay alive until
    // jpeg_destroy_decompress below, which it does because the call happens before returning.
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()), jpeg.size());
    jpeg_read_header(&info, TRUE);
    std::array<int, 64> tabela{};
    // quantval holds 16-bit unsigned entries; copying them into int makes the result comparable
    // with tabelaQualidade90's array.
    for (int i = 0; i < 64; ++i)
        tabela[i] = info.quant_tbl_ptrs[0]->quantval[i];
    jpeg_destroy_decompress(&info);
    return tabela;
}

// The luminance table of the JPEG standard (Annex K) scaled to quality 90 (to 20 %), as the
// reference encoder does it.
std::array<int, 64> tabelaQualidade90()
{
    const int annexK[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                            14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                            18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                            49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    std::array<int, 64> tabela{};
    // (v * 20 + 50) / 100 is 20 % of v rounded half up: 16 gives 370 / 100 = 3, 10 gives 250 / 100
    // = 2, 121 gives 2470 / 100 = 24. The max keeps an entry from dropping to 0; with these
    // entries the smallest result is 2.
    for (int i = 0; i < 64; ++i)
        tabela[i] = std::max(1, (annexK[i] * 20 + 50) / 100);
    return tabela;
}

// Each test gets a fresh one-record dataset holding "antes" in IMAGEM, a temporary folder and a
// 40×30 drawing; "antes" lets a test see that a refused or ignored call left the blob as it was.
class U_AuxiliarImagemTest : public ::testing::Test
{
protected:
    U_AuxiliarImagemTest()
    {
        cds.addField("COD_PRODUTO", data::FieldType::Integer);
        cds.addField("IMAGEM", data::FieldType::Blob);
        cds.createDataSet();
        cds.append();
        cds.field("COD_PRODUTO").setValue(7);
        cds.field("IMAGEM").setValue(QByteArray("antes"));
        // After post the dataset is in browse state, so a test that expects a write has to call
        // edit first; NothingChangesOutsideEditOrInsert depends on this state.
        cds.post();

        // Four coloured quarters, so that a decoded copy can be compared by colour.
        desenho = QImage(40, 30, QImage::Format_RGB32);
        // The painter is a local, so it is destroyed at the end of the constructor, which ends
        // painting before any test saves or reads the drawing.
        QPainter pintor(&desenho);
        pintor.fillRect(0, 0, 20, 15, Qt::red);
        pintor.fillRect(20, 0, 20, 15, Qt::green);
        pintor.fillRect(0, 15, 20, 15, Qt::blue);
        pintor.fillRect(20, 15, 20, 15, Qt::yellow);
    }

    // Saves the drawing under the temporary folder; qualidade -1 leaves the level to Qt. The path
    // is returned even when saving fails, and the EXPECT only records that failure.
    QString salva(const QString& nome, const char* formato, int qualidade = -1)
    {
        const QString caminho = pasta.filePath(nome);
        EXPECT_TRUE(desenho.save(caminho, formato, qualidade));
        return caminho;
    }
    // Writes raw bytes under any name, so a file's extension and its contents can disagree; the
    // QFile is closed when the function returns, before the caller uses the path.
    QString escreve(const QString& nome, const QByteArray& bytes)
    {
        QFile arquivo(pasta.filePath(nome));
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(bytes);
        return arquivo.fileName();
    }
    // Gives an empty array when the file cannot be opened, for example when it does not exist.
    static QByteArray conteudo(const QString& caminho)
    {
        QFile arquivo(caminho);
        return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
    }
    // Returns the text of a std::runtime_error; other exception types pass through. When nothing
    // is thrown it returns a sentinel that matches none of the expected texts, so that EXPECT
    // fails.
    static QString mensagem(const std::function<void()>& chamada)
    {
        try {
            chamada();
        } catch (const std::runtime_error& erro) {
            return QString::fromUtf8(erro.what());
        }
        return "(nothing raised)";
    }
    // Reads the current record's value, edit buffer included, so it shows what GravaImagemBlob
    // wrote before any post or cancel.
    QByteArray blob() { return cds.field("IMAGEM").asBytes(); }

    QTemporaryDir pasta;
    QImage desenho;
    data::ClientDataSet cds;
};

TEST_F(U_AuxiliarImagemTest, ABitmapIsStoredAsJpegOfQuality90)
{
    // The mixed-case extension shows that the extension is matched without regard to case.
    const QString bitmap = salva("foto.Bmp", "BMP");
    cds.edit();
    GravaImagemBlob(cds, "IMAGEM", bitmap);
    cds.post();

    const QByteArray jpeg = blob();
    // ASSERT stops the test here, because every check after it decodes these bytes as a JPEG.
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8\xFF")) << "not a JPEG";
    // Matching the quantization table shows the encoding level itself, which a check on file size
    // or pixels could not show.
    EXPECT_EQ(tabelaLuminancia(jpeg), tabelaQualidade90());
    const QImage lida = QImage::fromData(jpeg, "JPG");
    ASSERT_EQ(lida.size(), desenho.size());
    // Each point lies in the middle of one quarter, away from the colour edges where JPEG loss is
    // largest; a tolerance of 8 per channel absorbs the rest.
    for (QPoint ponto : {QPoint(10, 7), QPoint(30, 7), QPoint(10, 22), QPoint(30, 22)}) {
        const QColor esperada = desenho.pixelColor(ponto), obtida = lida.pixelColor(ponto);
        EXPECT_NEAR(obtida.red(), esperada.red(), 8);
        EXPECT_NEAR(obtida.green(), esperada.green(), 8);
        EXPECT_NEAR(obtida.blue(), esperada.blue(), 8);
    }
}

TEST_F(U_AuxiliarImagemTest, CarregaImagemBlobShowsTheStoredPictureOrNothing)
{
    ui::Image imagem;
    cds.edit();
    GravaImagemBlob(cds, "IMAGEM", salva("foto.bmp", "BMP"));
    cds.post();
    CarregaImagemBlob(cds, "IMAGEM", imagem);
    const QImage mostrada = imagem.picture();
    ASSERT_EQ(mostrada.size(), desenho.size());
    // Yellow has full red and no blue, so these two channels tell it apart from the red, green and
    // blue quarters.
    EXPECT_NEAR(mostrada.pixelColor(30, 22).red(), 255, 8); // the yellow quarter
    EXPECT_NEAR(mostrada.pixelColor(30, 22).blue(), 0, 8);

    cds.edit();
    // The cleared field is posted, so the second load sees a record whose blob holds nothing.
    cds.field("IMAGEM").clear();
    cds.post();
    CarregaImagemBlob(cds, "IMAGEM", imagem);
    EXPECT_TRUE(imagem.picture().isNull());

    data::ClientDataSet vazio;
    vazio.addField("IMAGEM", data::FieldType::Blob);
    vazio.createDataSet();
    // The control holds a picture beforehand, so the null result shows that loading from a dataset
    // with no record clears the control and does not leave it as it was.
    imagem.setPicture(desenho);
    CarregaImagemBlob(vazio, "IMAGEM", imagem);
    EXPECT_TRUE(imagem.picture().isNull());
}

TEST_F(U_AuxiliarImagemTest, AJpegIsStoredByteForByte)
{
    for (const char* nome : {"foto.jpg", "foto.JPEG"}) {
        // Quality 40 differs from the 90 used for bitmaps, so any recoding would change the bytes
        // and fail the comparison.
        const QString arquivo = salva(nome, "JPG", 40);
        cds.edit();
        GravaImagemBlob(cds, "IMAGEM", arquivo);
        EXPECT_EQ(blob(), conteudo(arquivo)) << nome;
        // Cancel puts "antes" back, so the next name starts from the same record.
        cds.cancel();
    }
}

TEST_F(U_AuxiliarImagemTest, OtherFormatsAndUnreadablePicturesAreRefused)
{
    const QString png = salva("foto.png", "PNG");
    // Edit state is entered first, so the refusals below come from the format check and not from
    // the state guard.
    cds.edit();
    EXPECT_EQ(mensagem([&] { GravaImagemBlob(cds, "IMAGEM", png); }),
              "Formato de imagem não suportado! Formato suportado: Jpeg ou Bitmap");
    // This file does not even exist: a name without an extension is refused before the file is
    // opened.
    EXPECT_EQ(mensagem([&] { GravaImagemBlob(cds, "IMAGEM", pasta.filePath("semextensao")); }),
              "Formato de imagem não suportado! Formato suportado: Jpeg ou Bitmap");

    // A picture file whose contents are not of its kind is not stored.
    const QString falsoJpeg = escreve("png.jpg", conteudo(png));
    // Text that begins like a bitmap header but holds no bitmap.
    const QString falsoBitmap = escreve("texto.bmp", "BM isto não é um bitmap");
    EXPECT_TRUE(mensagem([&] { GravaImagemBlob(cds, "IMAGEM", falsoJpeg); }).contains("png.jpg"));
    EXPECT_TRUE(mensagem([&] { GravaImagemBlob(cds, "IMAGEM", falsoBitmap); }).contains("texto.bmp"));
    // The dataset is still in edit state, so this reads the edit buffer: none of the four refused
    // calls wrote anything.
    EXPECT_EQ(blob(), "antes");
}

TEST_F(U_AuxiliarImagemTest, NothingChangesOutsideEditOrInsert)
{
    GravaImagemBlob(cds, "IMAGEM", salva("foto.bmp", "BMP"));
    // Without edit or insert, even a PNG raises nothing, so the state is checked before the
    // format.
    GravaImagemBlob(cds, "IMAGEM", salva("foto.png", "PNG")); // not even the format is looked at
    EXPECT_EQ(blob(), "antes");
    EXPECT_FALSE(cds.isModified());
}

} // namespace
