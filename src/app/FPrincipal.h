#pragma once

#include "ControleUsuarios.h"
#include "ListaErros.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class Action;
class StatusBar;
} // namespace ui

// The main window: menu, clock, notice panel and status bar; the start-up runs when it is first shown.
class TF_Principal : public QMainWindow
{
    Q_OBJECT

public:
    explicit TF_Principal(QWidget* parent = nullptr);
    ~TF_Principal() override;

    TListaErros ListaErros;
    QString PastaBase;
    QString ComandoCom, ComandoFin, ComandoBol, ComandoNfe;
    double Versao = 0;

    QWidget* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    ui::StatusBar* BrstMenu = nullptr;
    QWidget* Panel2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* imgFundo = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QTimer tmr1;
    QTimer tmrCadMb;
    QPushButton* btnAtualizaAcesso = nullptr;
    QPushButton* Button2 = nullptr;
    // The permissions: who may use which menu item.
    TControleUsuarios UserControl1;

    // The start-up's outcome: true once it ran without failure.
    bool Iniciado() const { return m_iniciado; }

    void criar_tabela_campos();
    void tmr1Timer();
    // "Administração Financeira" > "&Gera Remessa Bancária": the remittance form, modal.
    void GeraRemessa1Click();
    // "Faturamento" > "Manifesto de Carga": the MDF-e form, modal.
    void ManifestodeCarga1Click();

    // Daily maintenance and hourly notice (FPrincipal_Manutencao.cpp).
    void btnAtualizaAcessoClick();
    void tmrCadMbTimer();
    void Memo1Change();
    // Companion programs and the new version (FPrincipal_Programas.cpp). A command line is split into
    // an argument list, never given to a shell.
    void ProgramaComercialClick();
    void ProgramaFinanceiroClick();
    void ImprimeBoletobancrio1Click();
    void Envia1Click();
    void Button2Click();
    // Starts the file detached with its parameters; once started the program ends.
    void ShellExecute_AndWait(const QString& Arquivo, const QString& Parametros);

    // The login step of the start-up, in place of the login dialog (for tests): answers whether a
    // user was accepted.
    static std::function<bool()> ExecutaLogin;

    // Paths of the installation, from the base folder ("C:" + cPasta).
    QString ArquivoIniExecutavel() const;
    QString ArquivoIniBanco() const;
    QString ArquivoRelatorios() const;
    QString ArquivoLogo() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    bool Inicializa(); // false when no user was accepted
    void CriaMenu();
    bool Login();
    void LigaAvisos();     // the notice timer, the memo and the update button
    void VerificaVersao(); // start-up: shows Button2 when the server has another version
    void IniciaAvisos();   // after a clean start-up: the daily maintenance, then the notice timer
    QString PastaInstalacao() const;

    bool m_mostrado = false;
    bool m_iniciado = false;
};

extern TF_Principal* F_Principal;
