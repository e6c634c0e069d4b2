/*
 * Sets the global termsAccepted flag from the button pressed (true or false) and hides the dialog;
 * neither button calls accept() or reject().
 */
#include "shell/termsdialog.h"
#include "ui_termsdialog.h"
#include "core/parastruct.h"
#include "widgets/screenroom.h"

TermsDialog::TermsDialog(QWidget* parent) : QDialog(parent), ui(new Ui::termsdialog)
{
    ui->setupUi(this);
    Keep_Inside_Screen(this);
}

TermsDialog::~TermsDialog()
{
    delete ui;
}

void TermsDialog::on_wingloftButton_clicked()
{
    GetGlobClass()->termsAccepted = true;
    hide();
}

void TermsDialog::on_cancelButton_clicked()
{
    GetGlobClass()->termsAccepted = false;
    hide();
}
