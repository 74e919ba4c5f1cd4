#pragma once

// A disk that is full, for what a write does when the space runs out. A child routine of the test
// program (ProcessoFilho.h) runs in a user and mount namespace of its own (unshare -rm), mounts a
// small tmpfs on a folder, fills it and tries its write; nothing of it outlives the child. The child
// tells what it saw as "@Chave=valor" lines, which the test reads back.
//
//   ZVK_PROCESSO_FILHO(GravaNoDiscoCheio)
//   {
//       const QString pasta = MontaDiscoPequeno();  // the folder ZVK_DISCO names, now a small disk
//       ... what is there before; EnchePasta(pasta); the write under test ...
//       Relata("mensagem", e.message());
//       return 0;
//   }
//
//   const RelatoDisco r = ExecutaEmDiscoProprio("GravaNoDiscoCheio", pasta.path());
//   if (!r.Executou) GTEST_SKIP() << r.Saida;     // this machine allows no namespace of one's own
//   EXPECT_EQ(r.Valores["mensagem"], ...);

#include <QMap>
#include <QString>

// In the child: mounts a tmpfs of 64 KiB on the folder of ZVK_DISCO and returns the folder.
QString MontaDiscoPequeno();
// In the child: takes the disk's last free byte with a file "enchimento" of the folder.
void EnchePasta(const QString& Pasta);
// In the child: one Chave=valor of what it saw.
void Relata(const QString& Chave, const QString& Valor);
// The names in a folder, hidden ones too, sorted, joined by "|".
QString Conteudo(const QString& Pasta);

struct RelatoDisco
{
    bool Executou = false;
    int Codigo = -1;
    QString Saida;                  // all the child wrote
    QMap<QString, QString> Valores; // its "@Chave=valor" lines
};

// Runs the child routine Rotina with ZVK_DISCO = Pasta (and the variables of Ambiente); Executou is
// false, with the reason in Saida, where the machine lets no process have namespaces of its own.
RelatoDisco ExecutaEmDiscoProprio(const QString& Rotina, const QString& Pasta,
                                  const QMap<QString, QString>& Ambiente = {});
