#pragma once

// A query form over a table of 120 rows made for these tests, on the principal connection of a fresh
// database: COD 1..120; DES "ITEM n" except ABACAXI (1), alface (2, the one lower-case text), BETERRABA
// (3) and AGUA D'OESTE (4); VLR n × 1,5; DAT 1 January 2024 + n days; MOMENTO that day at midnight;
// FATOR n (a double column); DES_WHERE a text column whose name holds the keyword.

#include "FormTest.h"
#include "comum/U_DMPrincipal.h"
#include "comum/forms/FConBasico.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTest>

class TF_ConTeste : public TF_ConBasico
{
public:
    explicit TF_ConTeste(const QString& sql) : m_sql(sql) {}

protected:
    void showEvent(QShowEvent* e) override
    {
        SdsConsulta.setCommandText(m_sql);
        ConsultaInicial = SdsConsulta.commandText();
        if (!m_sql.isEmpty()) {
            if (data::Field* f = cdsConsulta.findField("COD"))
                f->setDisplayLabel(QString::fromUtf8("Código"));
            if (data::Field* f = cdsConsulta.findField("DES"))
                f->setDisplayLabel(QString::fromUtf8("Descrição"));
        }
        TF_ConBasico::showEvent(e);
    }

private:
    QString m_sql;
};

class ConsultaTest : public FormTest
{
protected:
    static constexpr const char* Todos = "select COD, DES, VLR, DAT, MOMENTO, FATOR from CONSULTA_TESTE";

    ConsultaTest()
    {
        db.connection().execute(
            "create table CONSULTA_TESTE (COD integer not null primary key, DES varchar(30), "
            "VLR numeric(15,2), DAT date, MOMENTO timestamp, FATOR double precision, "
            "DES_WHERE varchar(10))");
        db.connection().execute(
            "insert into CONSULTA_TESTE with recursive N as (select 1 as I from RDB$DATABASE union all "
            "select I + 1 from N where I < 120) select I, decode(I, 1, 'ABACAXI', 2, 'alface', 3, "
            "'BETERRABA', "
            "4, 'AGUA D''OESTE', 'ITEM ' || I), I * 1.5, dateadd(I day to date '2024-01-01'), "
            "dateadd(I day to timestamp '2024-01-01 00:00'), I, 'X' from N");
        DMPrincipal = std::make_unique<TDMPrincipal>();
        DMPrincipal->SQLCnctnPrincipal.open(db.params());
    }
    ~ConsultaTest() override { DMPrincipal.reset(); }

    // Shown as a user would see it, with its layout done.
    void mostra(TF_ConBasico& form)
    {
        activate(form);
        QCoreApplication::processEvents();
    }

    void clicaTitulo(ui::DBGrid* grid, int coluna)
    {
        QHeaderView* h = grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(coluna) + 5, h->height() / 2));
    }

    // The codes of the list in its current order.
    static QList<qint64> codigos(data::DataSet& ds)
    {
        QList<qint64> r;
        for (int i = 0; i < ds.viewCount(); ++i)
            r << ds.viewValue(i, ds.field("COD")).toInt64();
        return r;
    }
};
