/*
 * Initialises the application, creates Form1 before running it, then returns 0.
 */
#include "Unit1.h"
#include "forms/Application.h"

int main() {
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
