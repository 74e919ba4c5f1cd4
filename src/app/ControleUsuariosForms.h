#pragma once

// The windows of the permissions component (ControleUsuarios.h): its login window, the users form,
// the profiles form, and the rights dialog both open.

#include "ControleUsuarios.h"
#include "platform/ui/Form.h"

#include <QSet>
#include <optional>

class QComboBox;
class QFormLayout;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
namespace ui {
class Button;
class Edit;
} // namespace ui

// Login and password of a user of the component; any number of attempts. Ends with Ok and the
// accepted user, or Cancel.
class TF_UCLogin : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_UCLogin(TControleUsuarios& Controle, QWidget* parent = nullptr);

    ui::Edit* EdtLogin;
    ui::Edit* EdtSenha;
    ui::Button* BtnEntrar;
    ui::Button* BtnCancelar;
    std::optional<TUCUsuario> Usuario;

    void BtnEntrarClick();

private:
    TControleUsuarios& m_controle;
};

// The items of the menu as a tree of check boxes; checking a submenu checks all it holds.
class TF_UCDireitos : public ui::Form
{
    Q_OBJECT

public:
    TF_UCDireitos(const QList<TUCItem>& Itens, const QSet<QString>& Marcados, const QString& Titulo,
                  QWidget* parent = nullptr);

    QTreeWidget* Arvore;
    ui::Button* BtnOk;
    ui::Button* BtnCancelar;

    // The names of the items checked, or partly checked (a submenu with some of its items).
    QSet<QString> Marcados() const;
    QTreeWidgetItem* No(const QString& Nome) const; // nullptr when absent

private:
    QList<QPair<QString, QTreeWidgetItem*>> m_nos;
};

// What the users form and the profiles form share: the list of rows, the fields of the chosen one,
// and New, Save, Delete, Rights and Close.
class TF_UCCadastro : public ui::Form
{
    Q_OBJECT

public:
    QListWidget* Lista;
    ui::Button* BtnNovo;
    ui::Button* BtnGravar;
    ui::Button* BtnExcluir;
    ui::Button* BtnDireitos;
    ui::Button* BtnFechar;

    // The row being edited (Id 0 for a new one).
    const TUCUsuario& Atual() const { return m_atual; }
    // Chooses the list row of this id.
    void Seleciona(int Id);

    void BtnNovoClick();
    void BtnGravarClick();
    void BtnExcluirClick();
    void BtnDireitosClick();

protected:
    TF_UCCadastro(TControleUsuarios& Controle, const QString& Titulo, QWidget* parent);

    virtual QList<TUCUsuario> Linhas() const = 0;
    virtual QString Texto(const TUCUsuario& Linha) const { return Linha.Nome; }
    virtual void Mostra(const TUCUsuario& Linha) = 0;
    // Stores the fields into the row (refusing them with MensagemAborta).
    virtual void Grava(TUCUsuario& Linha) = 0;
    // The administrator: neither deleted nor given rights.
    virtual bool Protegido(const TUCUsuario&) const { return false; }

    // Fills the list again and chooses the row of this id (the first row when absent).
    void Atualiza(int Selecionar);
    // Whether the fields hold something typed and not saved.
    virtual bool Alterado() const;
    // Closing with something unsaved asks first, as the registration forms do.
    bool canClose() override;

    TControleUsuarios& UC;
    QFormLayout* Campos;

private:
    void Escolhe();
    TUCUsuario m_atual;
};

class TF_UCUsuarios : public TF_UCCadastro
{
    Q_OBJECT

public:
    explicit TF_UCUsuarios(TControleUsuarios& Controle, QWidget* parent = nullptr);

    ui::Edit* EdtNome;
    ui::Edit* EdtLogin;
    ui::Edit* EdtEmail;
    QComboBox* CmbPerfil;
    ui::Edit* EdtSenha;
    ui::Edit* EdtConfirma;

protected:
    QList<TUCUsuario> Linhas() const override;
    QString Texto(const TUCUsuario& Linha) const override;
    void Mostra(const TUCUsuario& Linha) override;
    void Grava(TUCUsuario& Linha) override;
    bool Protegido(const TUCUsuario& Linha) const override;
    bool Alterado() const override;

private:
    int m_perfilMostrado = 0; // the profile the row was shown with
};

class TF_UCPerfis : public TF_UCCadastro
{
    Q_OBJECT

public:
    explicit TF_UCPerfis(TControleUsuarios& Controle, QWidget* parent = nullptr);

    ui::Edit* EdtNome;

protected:
    QList<TUCUsuario> Linhas() const override;
    void Mostra(const TUCUsuario& Linha) override;
    void Grava(TUCUsuario& Linha) override;
};
