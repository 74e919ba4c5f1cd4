/*
 * Builds a JPEG of an exact byte size by encoding a tiny solid picture, then splicing in a comment
 * segment sized to make up the difference.
 */
#include "JpegDeTamanho.h"

#include <QBuffer>
#include <QImage>

QByteArray jpegDe(int bytes)
{
    QImage imagem(32, 24, QImage::Format_RGB32);
    imagem.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    imagem.save(&buffer, "JPG");
    // The four bytes are the FFFE marker and its two length bytes, which count themselves; for
    // 1000 bytes and a 600-byte encoding, 396 'Z's and a length of 398 (0x01 0x8E) give 600 + 400
    // = 1000.
    const int comentario = bytes - int(jpeg.size()) - 4; // after the marker and the length
    QByteArray segmento("\xFF\xFE", 2);
    segmento.append(char((comentario + 2) >> 8)).append(char((comentario + 2) & 0xFF));
    segmento.append(QByteArray(comentario, 'Z'));
    jpeg.insert(2, segmento); // right after the start-of-image marker
    return jpeg;
}
