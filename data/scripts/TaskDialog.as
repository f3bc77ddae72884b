// The task dialog takes no input: its tasks end it. The layout keeps its
// cursor still while they run.
void TaskDialog_Update()
{
    StandardDialog_UpdateCursor();
}
