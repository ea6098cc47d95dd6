// The account record holder, created and initialised once at boot.
public class GlobalAccount
{
    public Parameter.Account.AccountInfo AccountInfo;

    public void Initialize() { AccountInfo = AccountInfoBuilder.CreatePlaceholder(); }
}
