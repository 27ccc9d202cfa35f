// redmap: the command-line tool over the editor's code.
int main() { return 0; }
