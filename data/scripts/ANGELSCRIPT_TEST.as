// The binding test module: the native test calls it by a declaration
// without a return type, which never matches.
int TestKZUI()
{
    return CallNative(40, 2);
}
