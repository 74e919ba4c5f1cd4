#pragma once

// The login dialog: accepts a user of USUARIO and fills ControleAcesso and the login fields of
// Filtro. The start-up shows it modally once and ends the program unless a user was accepted:
//
//   TF_Senha dialogo;
//   if (dialogo.showModal() != ui::ModalResult::Ok)   // Ok only with an accepted user
//       ... end the program ...
//
// Passwords are checked against the salted hash kept in USUARIO.DES_SENHA (SenhaHash.h).

#include "platform/ui/Form.h"

#include <QColor>
#include <QPixmap>

class QLabel;
namespace ui {
class Button;
class Edit;
} // namespace ui

class TF_Senha : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_Senha(QWidget* parent = nullptr);
    ~TF_Senha() override;

    QLabel* lblTitulo;
    QLabel* lblUsuario;
    QLabel* lblSenha;
    ui::Edit* Edit1; // user name
    ui::Edit* Edit2; // password
    ui::Button* SbtnEntrar;
    ui::Button* SbtnSair;
    ui::Button* btnFechar;

    // The picture "FundoLogin.png" beside the program, when it is there; otherwise a plain fill of
    // CorFundo.
    QPixmap Fundo;
    static inline const QColor CorFundo{0x0b, 0x3d, 0x6e};

    // Failed attempts since the dialog was shown; the click after the fourth ends the login.
    int Tentativas = 0;

    // Whether a user was accepted (the dialog then closed with Ok).
    bool Aceito() const { return m_aceito; }

    void SbtnEntrarClick();
    void SbtnSairClick();
    void btnFecharClick();
    // The login and password accepted by the permissions component: put into the edits, then
    // "&Entrar" is clicked.
    void EntraCom(const QString& Usuario, const QString& Senha);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void formKeyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void Edit2Exit();
    bool ProcuraUsuario(const QString& Usuario, const QString& Senha);

    bool m_aceito = false;
    bool m_entrando = false; // inside the click: its own focus moves do not click again
};

// The dialog while it exists (the start-up creates it; the permissions component writes into it).
extern TF_Senha* F_Senha;
