// The standard dialog's buttons: accept chooses the selected row, back backs
// out where the dialog allows it.
void StandardDialog_Accept()
{
    StandardDialog_InputPrimary();
}

void StandardDialog_Back()
{
    StandardDialog_InputBack();
}
