#pragma once

// Reports of a test go into files: what the preview would show into Pdf, what the printer would take
// into Impressora.

#include "platform/report/OutputSystem.h"

#include <QString>

inline void SaidaEmArquivo(report::OutputSystem& Saida, const QString& Pdf, const QString& Impressora)
{
    Saida.clearSetupOptions();
    Saida.setDefaultDestination(report::OutputSystem::Destination::File);
    Saida.setDestination(report::OutputSystem::Destination::File);
    Saida.setOutputFileName(Pdf);
    Saida.setPrintToFile(Impressora);
}
