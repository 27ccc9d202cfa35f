// rededit: the editor in its SDL2 window.
int main() { return 0; }
