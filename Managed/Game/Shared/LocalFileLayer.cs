using System.IO;
using Mono.Unix.Native;

// The file operations of the local save store, one call per step of a write so that a replacement can stop a
// write at any step.
public class LocalFileLayer
{
    public virtual bool FileExists(string path) { return File.Exists(path); }
    public virtual bool FolderExists(string path) { return Directory.Exists(path); }
    public virtual void CreateFolder(string path) { Directory.CreateDirectory(path); }
    public virtual void DeleteFolder(string path) { Directory.Delete(path, true); }
    public virtual void DeleteFile(string path) { File.Delete(path); }
    public virtual byte[] ReadAll(string path) { return File.ReadAllBytes(path); }

    // Writes the whole file (created or truncated, readable by its owner only) and flushes it to the disk.
    public virtual void WriteDurable(string path, byte[] bytes)
    {
        using (var file = new FileStream(path, FileMode.Create, FileAccess.Write, FileShare.None))
        {
            Syscall.chmod(path, FilePermissions.S_IRUSR | FilePermissions.S_IWUSR);
            file.Write(bytes, 0, bytes.Length);
            file.Flush(true);
        }
    }

    // Renames source over target in one step (the target is replaced, never deleted first).
    public virtual void Replace(string source, string target)
    {
        if (Syscall.rename(source, target) != 0)
            throw new IOException("rename failed: " + Stdlib.GetLastError());
    }

    // Flushes a folder's entries (a rename inside it) to the disk.
    public virtual void SyncFolder(string path)
    {
        int fd = Syscall.open(path, OpenFlags.O_RDONLY);
        if (fd < 0)
            throw new IOException("cannot open folder: " + Stdlib.GetLastError());
        try
        {
            if (Syscall.fsync(fd) != 0)
                throw new IOException("fsync failed: " + Stdlib.GetLastError());
        }
        finally
        {
            Syscall.close(fd);
        }
    }
}
