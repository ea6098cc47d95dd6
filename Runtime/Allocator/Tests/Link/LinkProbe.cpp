// A program that links the allocator module and refers to nothing in it: the global allocation operators must be
// linked in all the same (checked with nm by the test that runs beside this program).
int main()
{
    return 0;
}
