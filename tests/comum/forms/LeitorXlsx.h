#pragma once

// An .xlsx file read back for tests: its sheet names, each cell of the first sheet with its number
// format and boldness, and the column widths. An unreadable file leaves valido() false.

#include <QHash>
#include <QString>
#include <QStringList>

class LeitorXlsx
{
public:
    struct Celula
    {
        QString valor; // a number as written ("1234.5"), or the text
        bool texto = false;
        QString formato; // number format code, "" for General
        bool negrito = false;
    };

    explicit LeitorXlsx(const QString& arquivo);

    bool valido() const { return m_valido; }
    const QStringList& planilhas() const { return m_planilhas; }
    // Row and column from 0; a cell never written is empty.
    Celula celula(int linha, int coluna) const { return m_celulas.value(chave(linha, coluna)); }
    bool existe(int linha, int coluna) const { return m_celulas.contains(chave(linha, coluna)); }
    int linhas() const { return m_linhas; } // the last row with a cell, plus one
    double largura(int coluna) const { return m_larguras.value(coluna, -1); }

private:
    static quint64 chave(int linha, int coluna) { return (quint64(linha) << 16) | quint64(coluna); }

    bool m_valido = false;
    QStringList m_planilhas;
    QHash<quint64, Celula> m_celulas;
    QHash<int, double> m_larguras;
    int m_linhas = 0;
};
