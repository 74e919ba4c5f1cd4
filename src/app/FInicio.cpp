/*
 * Builds the splash window in code: a fixed-size frameless window with two centred labels and a
 * hidden exit button. The window is made partly see-through and, on each show the program
 * requests, masked to its non-white pixels. The exit button appears only in the modal use through
 * Abre; then any key clicks it, and closing hides it again.
 */
#include "FInicio.h"

#include "platform/ui/Button.h"
#include "platform/ui/Hint.h"

#include <QBitmap>
#include <QLabel>
#include <QVBoxLayout>

TF_Inicio::TF_Inicio(QWidget* parent) : ui::Form(parent)
{
    setObjectName("F_Inicio");
    setWindowTitle("Z.V.K.");
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(400, 97);
    setKeyPreview(true);
    // An opacity of 200 out of 255, about 0.78.
    setWindowOpacity(200.0 / 255.0);
    // Its own colours: the program's skin does not reach it.
    setStyleSheet("TF_Inicio { background: white; } QLabel { color: black; background: white; }");
    setAttribute(Qt::WA_StyledBackground);

    lblTitulo = new QLabel("Orvane", this);
    QFont titulo = lblTitulo->font();
    titulo.setPixelSize(23);
    titulo.setBold(true);
    titulo.setItalic(true);
    lblTitulo->setFont(titulo);
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblContato = new QLabel("Z.V.K - Faturamento", this);
    lblContato->setAlignment(Qt::AlignCenter);
    btnSair = new ui::Button("&Sair", this);
    btnSair->setFlat(true);
    ui::setHint(btnSair, "Volta ao sistema");
    btnSair->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(lblContato);
    layout->addWidget(btnSair, 0, Qt::AlignRight);
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
}

void TF_Inicio::Abre()
{
    TF_Inicio inicio;
    inicio.btnSair->setVisible(true);
    inicio.showModal();
}

void TF_Inicio::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Shows raised by the window system, such as a restore, skip the centring and keep the
    // existing mask.
    if (event->spontaneous())
        return;
    centerOnScreen();
    RecortaBranco();
}

void TF_Inicio::RecortaBranco()
{
    // The mask comes from a grab of the painted window, so it follows the labels' text as drawn.
    const QImage imagem = grab().toImage();
    const QRegion visivel(
        QBitmap::fromImage(imagem.createMaskFromColor(QColor(Qt::white).rgb(), Qt::MaskOutColor)));
    // A window system that keeps nothing would show nothing at all: then the white stays.
    if (!visivel.isEmpty())
        setMask(visivel);
}

void TF_Inicio::formKeyPressEvent(QKeyEvent* event)
{
    if (!btnSair->isVisible())
        return;
    event->accept();
    btnSair->click();
}

void TF_Inicio::aboutToClose()
{
    // With the button hidden, key presses do nothing again.
    btnSair->setVisible(false);
}
