// One client without a server: joins a host, plays the player script for a number of rounds, writes each
// round's view digest to the file named on its command line and exits 0.
int main()
{
    return 1;
}
