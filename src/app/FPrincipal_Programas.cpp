// The main window's companion programs and new-version check. Command lines are split into argument
// lists as a Windows program reads its own; no shell ever sees them.
#include "FPrincipal.h"

#include "comum/U_Acesso.h"
#include "comum/md_modulo.h"

#include "platform/sys/Http.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Programs.h"
#include "platform/text/IniFile.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <cmath>
#include <optional>

namespace {

// Starts a command line as WinExec did. A failure names the program, never its arguments (the
// commercial program's carry the password).
void IniciaPrograma(const QString& Comando, const QString& Argumentos = {})
{
    const QString programa = sys::Programs::splitCommandLine(Comando).value(0);
    const sys::Programs::Started iniciado =
        programa.isEmpty() ? sys::Programs::Started{false, 0, QStringLiteral("Nenhum programa informado")}
                           : sys::Programs::startCommandLine(Comando + Argumentos);
    if (!iniciado.ok)
        ui::messageBox(QStringLiteral("Não foi possível iniciar o programa ") + programa +
                           QStringLiteral(": ") + iniciado.error,
                       ui::Icon::Error);
}

// The four characters of the version file as a number, read with a point or a comma whatever the
// workstation's separator.
std::optional<double> LeVersao(QString Texto)
{
    bool ok = false;
    const double versao = Texto.replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(versao))
        return std::nullopt;
    return versao;
}

} // namespace

void TF_Principal::ProgramaComercialClick()
{
    // The program receives the user's code, name and password as the words after its own.
    IniciaPrograma(ComandoCom, QStringLiteral(" ") + QString::number(ControleAcesso.CodUsuario) +
                                   QStringLiteral(" ") + ControleAcesso.NomUsuario + QStringLiteral(" ") +
                                   ControleAcesso.DesSenha);
}

void TF_Principal::ProgramaFinanceiroClick()
{
    IniciaPrograma(ComandoFin);
}

void TF_Principal::ImprimeBoletobancrio1Click()
{
    IniciaPrograma(ComandoBol);
}

void TF_Principal::Envia1Click()
{
    // The sender already running (the stand-in for its window titled "Tarvelo"): never a second one.
    const QString programa = sys::Programs::splitCommandLine(ComandoNfe).value(0);
    if (!programa.isEmpty() && sys::Programs::isRunning(programa)) {
        ui::messageBox(QStringLiteral("Aplicação ja esta em execução."), ui::Icon::Information);
        return;
    }
    IniciaPrograma(ComandoNfe);
}

void TF_Principal::VerificaVersao()
{
    try {
        const QString ini = sys::Paths::map(ArquivoIniExecutavel());
        if (!QFile::exists(ini))
            return;
        Tdm_modulo proprio;
        Tdm_modulo& modulo = dm_modulo ? *dm_modulo : proprio;
        modulo.ServidorAtualizacao =
            text::IniFile(ini).readString(QStringLiteral("Atualizacao"), QStringLiteral("Servidor"), {});
        const QUrl arquivo = modulo.ArquivoVersao();
        if (arquivo.isEmpty() || (!sys::Http::connected() && !sys::Http::isLocal(arquivo)))
            return;
        const std::optional<double> versao = LeVersao(modulo.VersaoDisponivel(QStringLiteral("8")));
        if (versao && *versao != Versao)
            Button2->setVisible(true);
    } catch (...) {
        // The check never stops the start-up.
    }
}

void TF_Principal::Button2Click()
{
    if (ui::messageBox(QStringLiteral("O sistema sera fechado para atualização. Deseja continuar ?"),
                       ui::Icon::Warning, ui::Buttons::YesNo,
                       QStringLiteral("Atenção")) != ui::ModalResult::Yes)
        return;
    ShellExecute_AndWait(sys::Paths::executableDir() + QStringLiteral("/atualizador.exe"),
                         QStringLiteral("2"));
}

void TF_Principal::ShellExecute_AndWait(const QString& Arquivo, const QString& Parametros)
{
    QStringList argumentos = sys::Programs::splitCommandLine(QStringLiteral("\"\" ") + Parametros);
    argumentos.removeFirst();
    const sys::Programs::Started iniciado = sys::Programs::startDetached(Arquivo, argumentos);
    if (!iniciado.ok) {
        ui::showMessage(iniciado.error);
        return;
    }
    // The updater replaces this program's files: the program ends at once (the log saved on close).
    close();
    QCoreApplication::exit(0);
}
