#pragma once

// The program entry, before the message loop:
//
//   const std::unique_ptr<TF_Principal> principal = PreparaEntrada();
//   MostraPrincipal(*principal);
//   app.exec();          // the main window's first show starts the program up
//   principal.reset();
//   EncerraModulos();

#include <memory>

class TF_Principal;

// In this order: the splash shown and painted at once, the application title, the action module with
// every action wired, the main window, and the splash closed (and freed).
std::unique_ptr<TF_Principal> PreparaEntrada();

// The main window fills the screen's free area, also where no window manager maximises it.
void MostraPrincipal(TF_Principal& Principal);

// The program's end, once the main window is gone: every data module let go, the ones working on the
// principal module's connection first, the principal module (and its connection) last.
void EncerraModulos();
