/*
 * Builds the about box: a centred bold title, the read-only legal notice with every paragraph
 * centred, and a row holding "&Concordo" between stretches and a flat ">>" button at the right.
 */
#include "FSobre.h"

#include "platform/ui/Button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const char* const AvisoLegal =
    "Este programa de computador é protegido pela lei de direitos autorais e pelos tratados "
    "internacionais.\n\n"
    "Seu uso é licenciado à empresa usuária nos termos do contrato de licença de uso. A reprodução, a "
    "modificação ou a distribuição não autorizada deste programa, ou de qualquer parte dele, é proibida e "
    "sujeita o infrator às penalidades civis e criminais previstas em lei.\n\n"
    "Ao clicar em \"Concordo\" você declara conhecer e aceitar estes termos.";

} // namespace

TF_Sobre::TF_Sobre(QWidget* parent) : ui::Form(parent)
{
    setObjectName("F_Sobre");
    setWindowTitle("Z.V.K. - [Sobre do sistema]");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(476, 355);
    setKeyPreview(true);

    lbl1 = new QLabel("Z.V.K. - Orvane", this);
    QFont titulo = lbl1->font();
    titulo.setPixelSize(20);
    titulo.setBold(true);
    lbl1->setFont(titulo);
    lbl1->setAlignment(Qt::AlignCenter);
    mmo1 = new QTextEdit(this);
    mmo1->setReadOnly(true);
    mmo1->setPlainText(QString::fromUtf8(AvisoLegal));
    // A cursor over the whole document merges the centred format into every paragraph.
    // QTextEdit::setAlignment would change only the paragraph under the cursor.
    QTextCursor todo(mmo1->document());
    todo.select(QTextCursor::Document);
    QTextBlockFormat centrado;
    centrado.setAlignment(Qt::AlignHCenter);
    todo.mergeBlockFormat(centrado);
    // The notice never takes the focus, so the focus stays on the button.
    mmo1->setFocusPolicy(Qt::NoFocus);

    btn1 = new ui::Button("&Concordo", this);
    btn1->setDefault(true);
    btn1->setCancel(true);
    // Enter, Escape and a click all press btn1, so each of them ends the dialog with Ok.
    btn1->setModalResult(ui::ModalResult::Ok);
    btn2 = new ui::Button(">>", this);
    btn2->setFlat(true);
    btn2->setFixedWidth(28);
    btn2->setFocusPolicy(Qt::NoFocus);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btn1);
    botoes->addStretch();
    botoes->addWidget(btn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl1);
    // A stretch factor of 1 gives the notice all the spare height, and the title and buttons keep
    // their natural sizes.
    layout->addWidget(mmo1, 1);
    layout->addLayout(botoes);
    btn1->setFocus();
}
