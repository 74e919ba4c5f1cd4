#pragma once

// A day in the office on the demo company: the program started as a user starts it (the installation
// under drive C, the main window, the login of ADMIN), every form opened from its main-menu item, the
// reports written into PDF files instead of the preview and the printer.
//
//   abre<TF_Cliente>({"Cadastro", "Dados cliente", "Cliente"}, [&](TF_Cliente& form) { ... });

#include "FormTest.h"
#include "app/SenhaHash.h"

#include "platform/ui/Form.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class TF_Principal;

class DiaTest : public FormTest
{
protected:
    const CustoMinimoDeSenha senhasBaratas; // the hash's strength is SenhaHashTest's
    void SetUp() override;
    void TearDown() override;

    db::Connection& cn() { return db.connection(); }

    // The main-menu item at the end of the path, found by its caption without the '&'.
    QAction* item(const QStringList& Caminho) const;
    // Triggers the item; the form it opens modally is handed to Mao as its class, then closed. The
    // messages shown before are forgotten.
    template <class F> void abre(const QStringList& Caminho, std::function<void(F&)> Mao)
    {
        bool aberto = false;
        dialogs.clear();
        dialogs.answerForm([&](ui::Form& f) {
            aberto = true;
            auto* form = dynamic_cast<F*>(&f);
            ASSERT_NE(form, nullptr) << f.metaObject()->className();
            Mao(*form);
            f.close();
        });
        aciona(Caminho);
        EXPECT_TRUE(aberto) << Caminho.join(" > ").toStdString();
    }
    void aciona(const QStringList& Caminho);

    // The report written by the last print: the PDF of the output system, or of the printer.
    QString pdf() const { return pasta.filePath("relatorio.pdf"); }
    QString impressora() const { return pasta.filePath("impressora.pdf"); }

    TemporaryDrive drive;
    QTemporaryDir exe, pasta;
    std::unique_ptr<TF_Principal> principal;
};
